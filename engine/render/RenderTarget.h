#pragma once
// The image a frame is drawn into: RGBA bytes, rows top to bottom (row 0 is the top of the screen, as
// the GUI and image files run), and a depth value per pixel (0 near .. 1 far).
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

class RenderTarget {
  public:
    RenderTarget() = default;
    RenderTarget(int width, int height) { resize(width, height); }

    // Negative sizes count as 0. The pixels are kept only when the size does not change.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Packed pixels: byte order R, G, B, A in memory.
    uint32_t* pixels() { return color_.data(); }
    const uint32_t* pixels() const { return color_.data(); }
    float* depth() { return depth_.data(); }
    const float* depth() const { return depth_.data(); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(color_.data()); }

    // Out-of-range reads give transparent black.
    Color32 pixel(int x, int y) const;
    float depthAt(int x, int y) const;

    void clearColor(Color c);
    void clearDepth(float d = 1);
    // Only the rows and columns of the rectangle (clamped to the image).
    void clearRect(int x0, int y0, int x1, int y1, Color c, bool colour, bool depth);

    static uint32_t Pack(Color c);
    static uint32_t Pack(Color32 c) {
        return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) |
               (static_cast<uint32_t>(c.b) << 16) | (static_cast<uint32_t>(c.a) << 24);
    }
    static Color32 Unpack(uint32_t p) {
        return Color32{static_cast<uint8_t>(p & 255), static_cast<uint8_t>((p >> 8) & 255),
                       static_cast<uint8_t>((p >> 16) & 255), static_cast<uint8_t>(p >> 24)};
    }
    // Source over destination with the source's alpha scaled by `alpha` (0..255). Inline: the GUI and
    // text drawing call it for every pixel.
    static uint32_t Blend(uint32_t dst, uint32_t src, int alpha) {
        int a = ((src >> 24) * alpha + 127) / 255;
        if (a <= 0) return dst;
        if (a >= 255) return src | 0xff000000u;
        int ia = 255 - a;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int s = (src >> shift) & 255, d = (dst >> shift) & 255;
            out |= static_cast<uint32_t>((s * a + d * ia + 127) / 255) << shift;
        }
        int da = dst >> 24;
        out |= static_cast<uint32_t>(a + (da * ia + 127) / 255) << 24;
        return out;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> color_;
    std::vector<float> depth_;
};
