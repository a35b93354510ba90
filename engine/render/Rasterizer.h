#pragma once
// Triangles into a RenderTarget: clipping, back-face culling, depth test and colour, in two steps.
// setup() turns one clip-space triangle (OpenGL conventions, as Camera's matrices give) into screen
// triangles snapped to 1/16 pixel; draw() fills a batch of them over horizontal bands of the image on
// the rasterizer pool. Within a band triangles are drawn in batch order, so the result does not depend
// on the number of threads.
//
// Facing: a triangle is front-facing when its corners run clockwise on the screen (y up), which is
// the side that Cross(b - a, c - a) points to; Cull::Back drops the others.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderTarget.h"

class RasterizerPool;

struct ClipVertex {
    float x = 0, y = 0, z = 0, w = 1;  // clip space
    Color color;
};

// A vertex on the screen: 1/16 pixel, image space (y down), depth 0..1. Coverage uses the snapped
// position; depth and colour are fitted through the exact one (fx, fy, in pixels), so that surfaces
// lying in one plane get one depth plane whatever their triangles.
struct ScreenVertex {
    int32_t x = 0, y = 0;
    float z = 0;
    Color color;
    float fx = 0, fy = 0;
};

struct ScreenTriangle {
    int32_t x[3], y[3];             // 1/16 pixel, image space (y down)
    float z0, dzdx, dzdy;           // depth plane (0..1) at pixel (0, 0) and its slopes
    float c0[4], dcdx[4], dcdy[4];  // colour planes (r, g, b, a), used unless flat
    uint32_t flatColor = 0;         // packed colour when flat
    int minX, maxX, minY, maxY;     // covered pixels, inclusive
    bool flat = true;
};

// Where the camera's image lands, in image pixels (y down), and the rows drawn.
struct RasterViewport {
    float x = 0, y = 0, width = 1, height = 1;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // pixels drawn: [x0, x1) x [y0, y1)
};

enum class CullMode { Back, Front, Off };

class Rasterizer {
  public:
    static constexpr int kSubPixel = 16;

    // Appends the visible parts of the triangle (none when culled, outside the view, or when a corner
    // is not finite).
    static void setup(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const RasterViewport& vp,
                      CullMode cull, std::vector<ScreenTriangle>& out);

    // The screen position of a vertex that needs no clipping (in front of the near plane, near the
    // view); false when triangles using it must go through setup(), or are dropped there.
    static bool Project(const ClipVertex& v, const RasterViewport& vp, ScreenVertex& out);
    // Twice the signed area in 1/16-pixel units: positive for front faces.
    static int64_t Area(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
        return static_cast<int64_t>(b.x - a.x) * (c.y - a.y) - static_cast<int64_t>(b.y - a.y) * (c.x - a.x);
    }
    // Whether any pixel centre of the view can lie in the triangle's box (most far-off triangles of a
    // large scene cover none).
    static bool CoversPixel(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                            const RasterViewport& vp) {
        int32_t x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        int32_t y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        // The first pixel centre at or after v (centres at i * 16 + 8), by floor division.
        auto first = [](int32_t v) {
            return (v - kSubPixel / 2 + kSubPixel - 1 + (1 << 24)) / kSubPixel - (1 << 24) / kSubPixel;
        };
        int px0 = std::max(first(x0), vp.clipX0), py0 = std::max(first(y0), vp.clipY0);
        int px1 = std::min(first(x1 + 1) - 1, vp.clipX1 - 1),
            py1 = std::min(first(y1 + 1) - 1, vp.clipY1 - 1);
        return px0 <= px1 && py0 <= py1;
    }
    // setup() for three vertices that Project() accepted.
    static void SetupProjected(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                               const RasterViewport& vp, CullMode cull, std::vector<ScreenTriangle>& out);

    struct DrawOptions {
        bool depthTest = true;
        bool depthWrite = true;
        bool blend = false;  // source alpha over the image
    };
    // Draws the batches in order: every triangle of batches[0], then batches[1], ...
    static void draw(RenderTarget& target, const RasterViewport& vp,
                     const std::vector<const std::vector<ScreenTriangle>*>& batches, const DrawOptions& opt,
                     RasterizerPool& pool);
    // One band of rows, [y0, y1); what draw() runs per band.
    static void drawRows(RenderTarget& target, const RasterViewport& vp,
                         const std::vector<const std::vector<ScreenTriangle>*>& batches,
                         const DrawOptions& opt, int y0, int y1);
};
