/*
 * Paints shapes into a pixel buffer in memory and copies the result into textures. Each shape
 * method describes its outline as a signed distance function with a bounding box and hands both to
 * shade, which does the blending; star gets there through polygon. A later shape covers an earlier
 * one, so the order of the calls is the layering. The buffer is never reset after construction,
 * and a texture shows only what was painted before it was made.
 */
#include "scenes/GameSkinPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Projects the point onto the line through a and b and clamps t to the segment, so past either end
// the distance is to the end point. That is what rounds the ends of strokes. A segment of zero
// length takes t = 0 and acts as a point, which avoids dividing by zero.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Measures to a box shrunk by r on each side, then takes r off again, which rounds the corners.
// For a box from 0 to 10 with r = 2, the centre gives -3 - 2 = -5, while the corner (0, 0) gives
// about 2.83 - 2 = 0.83 and lies outside. Keep r within half the shorter side, or hx or hy turns
// negative.
float roundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

// A size below 1 becomes 1, so the buffer always has a pixel. px_ is sized from w_ and h_, so both
// must stay declared before it in the class.
GameSkinPainter::GameSkinPainter(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<size_t>(w_) * h_, Color::clear()) {}

template <class Distance>
void GameSkinPainter::shade(float x0, float y0, float x1, float y1, Color c, Distance d) {
    // The box grows by a pixel to leave room for the soft edge and is clipped to the image, so
    // shapes may hang over its border.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1))),
        iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    int ix1 = std::min(w_, static_cast<int>(std::ceil(x1 + 1))),
        iy1 = std::min(h_, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Sampled at the pixel's centre: a distance of 0 covers half, -0.5 or less covers
            // fully, 0.5 or more not at all.
            float cover = std::clamp(0.5f - d(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color& dst = px_[static_cast<size_t>(y) * w_ + x];
            float a = c.a * cover;
            // Colours are stored without alpha multiplied in, so each is weighted by its alpha and
            // the sum divided by outA. Half cover of an opaque colour on a pixel with alpha 0
            // gives outA = 0.5 and keeps the colour itself undarkened.
            float outA = a + dst.a * (1 - a);
            // A colour with zero alpha on a transparent pixel would otherwise divide by zero.
            if (outA <= 0) continue;
            dst.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
            dst.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
            dst.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
            dst.a = outA;
        }
}

void GameSkinPainter::circle(float cx, float cy, float r, Color c) {
    shade(cx - r, cy - r, cx + r, cy + r, c,
          [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; });
}

// The radius runs along the middle of the stroke: r = 10 with thickness 4 paints from 8 to 12.
void GameSkinPainter::ring(float cx, float cy, float r, float thickness, Color c) {
    float h = thickness / 2;
    shade(cx - r - h, cy - r - h, cx + r + h, cy + r + h, c, [=](float x, float y) {
        return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - h;
    });
}

// An approximation: k is 1 on the outline, and scaling by the shorter radius gives true pixels
// only along the shorter axis. With radii 20 and 10, a point one pixel beyond the long end reads
// 0.5, so the edge is softer there. Both radii are divisors and must not be zero.
void GameSkinPainter::ellipse(float cx, float cy, float rx, float ry, Color c) {
    shade(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float k = std::sqrt(nx * nx + ny * ny);
        return (k - 1) * std::min(rx, ry);
    });
}

void GameSkinPainter::roundRect(float x0, float y0, float x1, float y1, float radius, Color c) {
    shade(x0, y0, x1, y1, c,
          [=](float x, float y) { return roundRectDistance(x, y, x0, y0, x1, y1, radius); });
}

// The absolute distance turns the filled shape into a band centred on its edge, so half the
// thickness falls outside the given rectangle.
void GameSkinPainter::roundRectOutline(float x0, float y0, float x1, float y1, float radius, float thickness,
                                       Color c) {
    float h = thickness / 2;
    shade(x0 - h, y0 - h, x1 + h, y1 + h, c,
          [=](float x, float y) { return std::fabs(roundRectDistance(x, y, x0, y0, x1, y1, radius)) - h; });
}

void GameSkinPainter::line(float x0, float y0, float x1, float y1, float thickness, Color c) {
    float h = thickness / 2;
    shade(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h, c,
          [=](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) - h; });
}

// All segments go into one distance and one shade call, so a translucent colour is blended once at
// the joints; separate line calls would darken them.
void GameSkinPainter::polyline(const std::vector<Vector2>& p, float thickness, Color c) {
    if (p.size() < 2) return;
    float h = thickness / 2;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : p) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    shade(x0 - h, y0 - h, x1 + h, y1 + h, c, [&](float x, float y) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < p.size(); ++i)
            d = std::min(d, segmentDistance(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
        return d - h;
    });
}

void GameSkinPainter::polygon(const std::vector<Vector2>& p, Color c) {
    if (p.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : p) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    shade(x0, y0, x1, y1, c, [&](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, which closes the outline without repeating the
        // first point.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            d = std::min(d, segmentDistance(x, y, p[j].x, p[j].y, p[i].x, p[i].y));
            // Counts the edges crossed to the right of the point. The strict test on both ends
            // counts a shared corner once and skips level edges, so the division never meets a
            // zero height.
            if ((p[i].y > y) != (p[j].y > y) &&
                x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    });
}

// Ten corners, 36 degrees apart, alternate between the two radii. The first is at -90 degrees,
// which points up because y runs down.
void GameSkinPainter::star(float cx, float cy, float outer, float inner, Color c) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -Mathf::PI / 2 + i * Mathf::PI / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, c);
}

std::shared_ptr<Texture2D> GameSkinPainter::texture(const std::string& name) const {
    auto t = std::make_shared<Texture2D>(w_, h_, name);
    // Clamping keeps filtering at one border from mixing in pixels of the opposite border.
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            // Texture rows run bottom up.
            t->SetPixel(x, h_ - 1 - y, px_[static_cast<size_t>(y) * w_ + x]);
    return t;
}
