/*
 * Plays a synthetic camera picture into one texture, driven by the game clock. The getters are
 * const but first call advance, which delivers the first picture once it is due and then moves the
 * white square at most once per frame. The picture is computed per stored pixel: toUpright finds
 * the upright point, plainAt gives its colour. All cameras share the provider g, but each copies
 * its settings into spec_ in Play, so a later provider change does not disturb a picture already
 * delivered.
 */
#include "engine/platform/DeviceCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"

namespace {

constexpr int kPlaceholderSize = 16;
constexpr double kSquarePeriod = 2.0;

struct Provider {
    bool configured = false;
    bool available = true;
    DeviceCamera::Simulated simulated;
};
Provider g;

void configureFromSettings() {
    if (g.configured) return;
    // Set before the settings are read, so they are read once until Reset. An unknown provider is
    // logged and then treated like "none".
    g.configured = true;
    const std::string p = Settings::Get("camera.provider");
    if (p != "simulated" && p != "none") Debug::LogError("unknown camera provider \"" + p + "\"; no camera");
    g.available = p == "simulated";
    g.simulated.width = Settings::GetInt("camera.width");
    g.simulated.height = Settings::GetInt("camera.height");
    const int turn = Settings::GetInt("camera.rotation");
    if (turn % 90 != 0)
        Debug::LogError("camera.rotation " + std::to_string(turn) + " is not 0, 90, 180 or 270");
    // Integer division drops the remainder, so 100 becomes 90 after the log line.
    g.simulated.rotation = turn / 90 * 90;
    g.simulated.mirrored = Settings::GetBool("camera.mirrored");
    g.simulated.startSeconds = Settings::GetDouble("camera.startSeconds");
}

const Color32 kBars[7] = {{235, 235, 235, 255}, {235, 235, 16, 255}, {16, 235, 235, 255}, {16, 235, 16, 255},
                          {235, 16, 235, 255},  {235, 16, 16, 255},  {16, 16, 235, 255}};
const Color32 kBand{40, 40, 48, 255};
const Color32 kWhite{255, 255, 255, 255};

// Upright picture coordinates (0..1, v up) of a stored pixel's (u, v): the stored picture is the
// upright one turned counter-clockwise by the angle and then, when mirrored, flipped vertically.
void toUpright(float u, float v, int rotation, bool mirrored, float& uu, float& vu) {
    // The flip was applied last when storing, so it is undone first. With rotation 90 and no
    // mirroring, stored (0.25, 0.5) is upright (0.5, 0.75), and toStored takes it back.
    if (mirrored) v = 1 - v;
    switch (rotation) {
        case 90:
            uu = v, vu = 1 - u;
            break;
        case 180:
            uu = 1 - u, vu = 1 - v;
            break;
        case 270:
            uu = 1 - v, vu = u;
            break;
        default:
            uu = u, vu = v;
            break;
    }
}

// The inverse: the stored place of an upright point.
void toStored(float uu, float vu, int rotation, bool mirrored, float& u, float& v) {
    switch (rotation) {
        case 90:
            u = 1 - vu, v = uu;
            break;
        case 180:
            u = 1 - uu, v = 1 - vu;
            break;
        case 270:
            u = vu, v = 1 - uu;
            break;
        default:
            u = uu, v = vu;
            break;
    }
    if (mirrored) v = 1 - v;
}

// The square's upright rect at a time: it crosses the bars from left to right.
void squareRect(double time, float& u0, float& v0, float& size) {
    size = 0.08f;
    // The phase runs from 0 to 1 and wraps. At 0.5 s it is 0.25, so u0 is 0.25 * 0.92 = 0.23; the
    // factor 1 - size keeps the right edge inside the picture.
    const double phase = std::fmod(time, kSquarePeriod) / kSquarePeriod;
    u0 = static_cast<float>(phase) * (1 - size);
    v0 = 0.3f;
}

Color32 plainAt(float u, float v) {
    // u 0.5 gives 3.5, cut to bar 3. The clamp keeps u = 1 from indexing an eighth bar.
    if (v < 0.72f) return kBars[std::clamp(static_cast<int>(u * 7), 0, 6)];
    // An arrow pointing up in the band's left part.
    const float cx = 0.15f, base = 0.76f, tip = 0.96f, halfWidth = 0.06f;
    if (v >= base && v <= tip) {
        // Half the arrow's width at this height: 0.06 at the base, 0.03 half-way up at v 0.86, 0
        // at the tip.
        const float w = halfWidth * (tip - v) / (tip - base);
        if (std::fabs(u - cx) <= w) return kWhite;
    }
    return kBand;
}

}  // namespace

DeviceCamera::DeviceCamera(int requestedWidth, int requestedHeight)
    : requestedWidth_(requestedWidth),
      requestedHeight_(requestedHeight),
      texture_(std::make_shared<Texture2D>(kPlaceholderSize, kPlaceholderSize, "device camera")) {}

void DeviceCamera::Play() {
    configureFromSettings();
    if (playing_ || !g.available) return;
    playing_ = true;
    // Playing again after a Stop keeps the delivered picture and its size. If no picture came
    // before the Stop, the provider is copied afresh and the start delay begins again.
    if (!delivered_) {
        spec_ = g.simulated;
        firstPictureAt_ = Time::timeAsDouble + spec_.startSeconds;
    }
}

void DeviceCamera::Stop() {
    // Takes a picture that is due now, since advance does nothing once playing_ is false.
    advance();
    playing_ = false;
}

void DeviceCamera::advance() const {
    if (!playing_) return;
    if (!delivered_) {
        // The small tolerance keeps rounding in the summed start time from delaying the picture by
        // a frame.
        if (Time::timeAsDouble + 1e-9 < firstPictureAt_) return;
        delivered_ = true;
        drawPicture();
    }
    // Several getters may run in one frame; the square is redrawn for the first of them.
    if (drawnFrame_ == Time::frameCount) return;
    drawnFrame_ = Time::frameCount;
    // The old square must be erased before squareTime_ changes, because its place is recomputed
    // from that time.
    if (squareTime_ >= 0) drawSquare(squareTime_, false);
    squareTime_ = Time::timeAsDouble;
    drawSquare(squareTime_, true);
}

int DeviceCamera::width() const {
    advance();
    return delivered_ ? spec_.width : kPlaceholderSize;
}

int DeviceCamera::height() const {
    advance();
    return delivered_ ? spec_.height : kPlaceholderSize;
}

int DeviceCamera::videoRotationAngle() const {
    advance();
    return delivered_ ? spec_.rotation : 0;
}

bool DeviceCamera::videoVerticallyMirrored() const {
    advance();
    return delivered_ && spec_.mirrored;
}

std::shared_ptr<Texture2D> DeviceCamera::texture() const {
    advance();
    return texture_;
}

void DeviceCamera::drawPicture() const {
    const int w = spec_.width, h = spec_.height;
    // The same texture object is resized, so holders of the pointer from texture() see the picture
    // arrive.
    texture_->Reinitialize(w, h);
    plain_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float uu, vu;
            toUpright((x + 0.5f) / w, (y + 0.5f) / h, spec_.rotation, spec_.mirrored, uu, vu);
            plain_[static_cast<size_t>(y) * w + x] = plainAt(uu, vu);
        }
    texture_->SetPixels32(plain_);
}

void DeviceCamera::drawSquare(double time, bool on) const {
    float u0, v0, size;
    squareRect(time, u0, v0, size);
    const int w = spec_.width, h = spec_.height;
    // Only the stored pixels within the square's turned bounds.
    float a, b, c, d;
    toStored(u0, v0, spec_.rotation, spec_.mirrored, a, b);
    toStored(u0 + size, v0 + size, spec_.rotation, spec_.mirrored, c, d);
    // Turning or mirroring can swap the corners, hence min and max. With rotation 90, upright (0,
    // 0.3) and (0.08, 0.38) are stored at u 0.7 and 0.62.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a, c) * w)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(std::max(a, c) * w)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(b, d) * h)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(std::max(b, d) * h)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float uu, vu;
            toUpright((x + 0.5f) / w, (y + 0.5f) / h, spec_.rotation, spec_.mirrored, uu, vu);
            // The pixel's centre decides. Drawing and erasing use the same test, so an erase
            // restores from plain_ exactly the pixels that were painted.
            if (uu < u0 || uu > u0 + size || vu < v0 || vu > v0 + size) continue;
            texture_->SetPixel32(x, y, on ? kWhite : plain_[static_cast<size_t>(y) * w + x]);
        }
}

void DeviceCamera::UseSimulated(const Simulated& s) {
    // Marking the provider as configured keeps the next Play from replacing this choice with the
    // settings.
    g.configured = true;
    g.available = true;
    g.simulated = s;
}

void DeviceCamera::UseNone() {
    g.configured = true;
    g.available = false;
}

void DeviceCamera::Reset() {
    // Clears configured too, so the next Play reads the settings again.
    g = Provider{};
}
