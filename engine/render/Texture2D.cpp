/*
 * Keeps an image as one row-by-row pixel array and stamps it with a new version after each edit.
 * Colours given as floats are converted to bytes first, and single-pixel writes go through
 * SetPixel32, which holds the range check.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
uint8_t toByte(float v) {
    // Rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
Color32 toColor32(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}
}  // namespace

Texture2D::Texture2D(int width, int height, std::string textureName) : name(std::move(textureName)) {
    Reinitialize(width, height);
}

void Texture2D::changed() {
    // One counter serves all textures, atomic so that edits on different threads draw different
    // numbers. It hands out 1 first, leaving 0 to textures that never had an edit.
    static std::atomic<uint64_t> versions{0};
    version_ = ++versions;
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
    changed();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
    changed();
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, toColor32(c));
}

bool Texture2D::SetPixels32(std::vector<Color32> p) {
    if (p.size() != pixels_.size()) return false;
    pixels_ = std::move(p);
    changed();
    return true;
}

void Texture2D::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), toColor32(c));
    changed();
}
