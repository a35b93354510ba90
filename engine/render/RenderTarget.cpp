/*
 * Stores an image as two parallel row-major arrays, packed colour and depth, where pixel (x, y)
 * sits at y * width + x. resize() keeps both the same length, which the accessors and clears rely
 * on.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cmath>

void RenderTarget::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The cast comes before the product, so a large image cannot overflow int.
    color_.assign(static_cast<size_t>(width) * height, 0);
    depth_.assign(static_cast<size_t>(width) * height, 1.0f);
}

Color32 RenderTarget::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{0, 0, 0, 0};
    return Unpack(color_[static_cast<size_t>(y) * width_ + x]);
}

float RenderTarget::depthAt(int x, int y) const {
    // Outside the image reads as the far plane, like a freshly resized pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 1.0f;
    return depth_[static_cast<size_t>(y) * width_ + x];
}

// Rounds to nearest and clamps, so 0.5 gives 128 (127.5 + 0.5) and 1.7 gives 255. The negated test
// also sends NaN to 0, which would otherwise reach an undefined cast.
uint32_t RenderTarget::Pack(Color c) {
    auto byte = [](float v) {
        if (!(v > 0)) return 0;
        if (v >= 1) return 255;
        return static_cast<int>(v * 255.0f + 0.5f);
    };
    return Pack(Color32{static_cast<uint8_t>(byte(c.r)), static_cast<uint8_t>(byte(c.g)),
                        static_cast<uint8_t>(byte(c.b)), static_cast<uint8_t>(byte(c.a))});
}

void RenderTarget::clearColor(Color c) {
    std::fill(color_.begin(), color_.end(), Pack(c));
}

void RenderTarget::clearDepth(float d) {
    std::fill(depth_.begin(), depth_.end(), d);
}

void RenderTarget::clearRect(int x0, int y0, int x1, int y1, Color c, bool colour, bool depth) {
    x0 = std::clamp(x0, 0, width_);
    x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    uint32_t p = Pack(c);
    for (int y = y0; y < y1; ++y) {
        size_t row = static_cast<size_t>(y) * width_;
        if (colour) std::fill(color_.begin() + row + x0, color_.begin() + row + x1, p);
        if (depth) std::fill(depth_.begin() + row + x0, depth_.begin() + row + x1, 1.0f);
    }
}
