/*
 * Turns triangles in clip coordinates into pixels in two stages. Setup rejects, clips and projects
 * a triangle, then stores it with integer corners, a pixel box and linear equations for depth and
 * colour. Drawing splits the rows into bands for the pool, and each band goes through the batches
 * in order, so triangles that overlap land in the order given. Project and SetupProjected split
 * the first stage in two, so that a corner used by several triangles need be projected only once,
 * provided it needs no clipping.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RasterizerPool.h"

namespace {

// Past this many viewports from the centre a triangle is cut, so snapped coordinates stay small.
constexpr float kGuard = 8.0f;
constexpr int kBandRows = 16;

// The far plane is missing on purpose of the tests elsewhere: outcode drops triangles wholly
// beyond it, and drawRows skips pixels with z above 1.
enum Plane { kNear, kLeft, kRight, kBottom, kTop, kPlaneCount };

// Zero or more means inside. With w = 1, x = -3 gives 5 for kLeft and is kept although it is off
// screen, since the pixel box trims it later; x = -9 gives -1 and is cut.
float distance(const ClipVertex& v, int plane) {
    switch (plane) {
        case kNear:
            return v.z + v.w;
        case kLeft:
            return v.x + kGuard * v.w;
        case kRight:
            return kGuard * v.w - v.x;
        case kBottom:
            return v.y + kGuard * v.w;
        default:
            return kGuard * v.w - v.y;
    }
}

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex r;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.z = a.z + (b.z - a.z) * t;
    r.w = a.w + (b.w - a.w) * t;
    r.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return r;
}

// Sutherland-Hodgman against one plane; n grows by at most one.
int clipPolygon(const ClipVertex* in, int n, ClipVertex* out, int plane) {
    // out must not be the input array and needs room for n + 1 vertices.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        float da = distance(a, plane), db = distance(b, plane);
        if (da >= 0) out[m++] = a;
        // The edge crosses the plane, so da and db lie on different sides and da - db is not 0.
        // With da = 3 and db = -1, t is 0.75.
        if ((da >= 0) != (db >= 0)) out[m++] = lerp(a, b, da / (da - db));
    }
    return m;
}

// One bit for each side of the view volume that the vertex is beyond. Corners sharing a bit are
// all beyond that side, so the triangle cannot be seen. This uses the real edges, not the wider
// guard band.
int outcode(const ClipVertex& v) {
    int c = 0;
    if (v.x < -v.w) c |= 1;
    if (v.x > v.w) c |= 2;
    if (v.y < -v.w) c |= 4;
    if (v.y > v.w) c |= 8;
    if (v.z < -v.w) c |= 16;
    if (v.z > v.w) c |= 32;
    return c;
}

// A NaN or infinite coordinate passes no clip test and cannot be snapped to the integer grid.
bool finite(const ClipVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool needsClip(const ClipVertex& v) {
    for (int p = 0; p < kPlaneCount; ++p)
        if (distance(v, p) < 0) return true;
    return false;
}

inline int32_t roundToInt(float v) {
    // The cast cuts towards zero, which is too high for negative values: -1.7 + 0.5 = -1.2 becomes
    // -1 and is lowered to -2. The value has to fit 32 bits, which the guard band is there for.
    int32_t i = static_cast<int32_t>(v + 0.5f);
    return (static_cast<float>(i) > v + 0.5f) ? i - 1 : i;
}

// Expects a vertex that has passed the clip planes. y is flipped, so 1 lands on the viewport's top
// row, and z goes from -1..1 to 0..1. The unsnapped position is kept in fx and fy for the depth
// and colour equations.
ScreenVertex projectVertex(const ClipVertex& v, const RasterViewport& vp) {
    float iw = 1.0f / v.w;
    float sx = vp.x + (v.x * iw + 1) * 0.5f * vp.width;
    float sy = vp.y + (1 - v.y * iw) * 0.5f * vp.height;
    ScreenVertex p;
    p.x = roundToInt(sx * Rasterizer::kSubPixel);
    p.y = roundToInt(sy * Rasterizer::kSubPixel);
    p.fx = sx;
    p.fy = sy;
    p.z = (v.z * iw + 1) * 0.5f;
    p.color = v.color;
    return p;
}

bool sameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void emit(ScreenVertex p0, ScreenVertex p1, ScreenVertex p2, const RasterViewport& vp, CullMode cull,
          std::vector<ScreenTriangle>& out) {
    int64_t area = Rasterizer::Area(p0, p1, p2);
    if (area == 0) return;
    // A triangle seen from behind is dropped or turned round. drawRows takes a point as inside
    // when it is on the same side of all three edges, so stored triangles need one winding.
    if (area < 0) {
        if (cull == CullMode::Back) return;
        std::swap(p1, p2);
    } else if (cull == CullMode::Front) {
        return;
    }
    ScreenTriangle t;
    const ScreenVertex* v[3] = {&p0, &p1, &p2};
    int32_t mnx = std::min({p0.x, p1.x, p2.x}), mxx = std::max({p0.x, p1.x, p2.x});
    int32_t mny = std::min({p0.y, p1.y, p2.y}), mxy = std::max({p0.y, p1.y, p2.y});
    const int S = Rasterizer::kSubPixel;
    // Pixels whose centres (i * S + S / 2) lie in the box.
    auto firstCentre = [S](int32_t v) {
        return static_cast<int>(std::ceil((v - S / 2) / static_cast<double>(S)));
    };
    auto lastCentre = [S](int32_t v) {
        return static_cast<int>(std::floor((v - S / 2) / static_cast<double>(S)));
    };
    // clipX1 and clipY1 are exclusive. The clip columns have to lie within the target, as drawing
    // checks only the rows again.
    t.minX = std::max(firstCentre(mnx), vp.clipX0);
    t.maxX = std::min(lastCentre(mxx), vp.clipX1 - 1);
    t.minY = std::max(firstCentre(mny), vp.clipY0);
    t.maxY = std::min(lastCentre(mxy), vp.clipY1 - 1);
    if (t.minX > t.maxX || t.minY > t.maxY) return;
    for (int i = 0; i < 3; ++i) {
        t.x[i] = v[i]->x;
        t.y[i] = v[i]->y;
    }
    // Snapping moves the corners of a long thin triangle enough to tilt its plane visibly, and two
    // strips over one another would then take turns in front.
    double f0x = p0.fx, f0y = p0.fy;
    double d1x = p1.fx - f0x, d1y = p1.fy - f0y, d2x = p2.fx - f0x, d2y = p2.fy - f0y;
    double det = d1x * d2y - d2x * d1y;
    // Written as a negation so that NaN also takes this branch. The snapped corners serve instead,
    // as their area was found not to be zero above.
    if (!(std::fabs(det) > 1e-9)) {
        const double inv = 1.0 / S;
        f0x = p0.x * inv, f0y = p0.y * inv;
        d1x = (p1.x - p0.x) * inv, d1y = (p1.y - p0.y) * inv, d2x = (p2.x - p0.x) * inv,
        d2y = (p2.y - p0.y) * inv;
        det = d1x * d2y - d2x * d1y;
    }
    // Finds the linear function through the values at the three corners. For corners (0, 0), (4,
    // 0), (0, 2) with values 0, 1, 0, det is 8, gx is 2 / 8 = 0.25 and gy is 0. base is the value
    // at pixel position (0, 0).
    auto plane = [&](double a0, double a1, double a2, float& base, float& ddx, float& ddy) {
        double e1 = a1 - a0, e2 = a2 - a0;
        double gx = (e1 * d2y - e2 * d1y) / det;
        double gy = (d1x * e2 - d2x * e1) / det;
        ddx = static_cast<float>(gx);
        ddy = static_cast<float>(gy);
        base = static_cast<float>(a0 - gx * f0x - gy * f0y);
    };
    plane(p0.z, p1.z, p2.z, t.z0, t.dzdx, t.dzdy);
    t.flat = sameColor(p0.color, p1.color) && sameColor(p0.color, p2.color);
    if (t.flat) {
        t.flatColor = RenderTarget::Pack(p0.color);
    } else {
        // k walks r, g, b and a, which have to lie one after another in Color.
        const float* c[3] = {&p0.color.r, &p1.color.r, &p2.color.r};
        for (int k = 0; k < 4; ++k) plane(c[0][k], c[1][k], c[2][k], t.c0[k], t.dcdx[k], t.dcdy[k]);
    }
    out.push_back(t);
}

// Integer division cuts towards zero, so negative values need their own branch: floorDiv(-7, 4) is
// -2 and ceilDiv(-7, 4) is -1.
int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

inline uint8_t toByte(float v) {
    // NaN fails the comparison and gives 0. Stepped colours can stray a little outside 0..1, and
    // the clamps keep them from wrapping round.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// On false, out is left as it was and the triangle has to take the clipping path in setup.
bool Rasterizer::Project(const ClipVertex& v, const RasterViewport& vp, ScreenVertex& out) {
    if (!finite(v) || needsClip(v)) return false;
    out = projectVertex(v, vp);
    return true;
}

void Rasterizer::SetupProjected(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                const RasterViewport& vp, CullMode cull, std::vector<ScreenTriangle>& out) {
    // The corners have to come from Project with this same viewport. The outcode test is skipped
    // here, so triangles off screen fall to the pixel box test.
    emit(a, b, c, vp, cull, out);
}

void Rasterizer::setup(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                       const RasterViewport& vp, CullMode cull, std::vector<ScreenTriangle>& out) {
    if (!finite(a) || !finite(b) || !finite(c)) return;
    if (outcode(a) & outcode(b) & outcode(c)) return;
    // Without clipping the corners go straight on, which saves copying them through the buffers.
    if (!needsClip(a) && !needsClip(b) && !needsClip(c)) {
        emit(projectVertex(a, vp), projectVertex(b, vp), projectVertex(c, vp), vp, cull, out);
        return;
    }
    // Three corners plus at most one more per plane. The buffers swap roles after each plane, so
    // in holds the latest polygon.
    ClipVertex bufA[3 + kPlaneCount], bufB[3 + kPlaneCount];
    bufA[0] = a;
    bufA[1] = b;
    bufA[2] = c;
    int n = 3;
    ClipVertex* in = bufA;
    ClipVertex* tmp = bufB;
    for (int p = 0; p < kPlaneCount && n >= 3; ++p) {
        n = clipPolygon(in, n, tmp, p);
        std::swap(in, tmp);
    }
    if (n < 3) return;
    ScreenVertex first = projectVertex(in[0], vp);
    ScreenVertex prev = projectVertex(in[1], vp);
    // The clipped polygon is convex, so a fan from its first corner covers it: 5 corners give 3
    // triangles, with the winding of the original.
    for (int i = 2; i < n; ++i) {
        ScreenVertex next = projectVertex(in[i], vp);
        emit(first, prev, next, vp, cull, out);
        prev = next;
    }
}

void Rasterizer::drawRows(RenderTarget& target, const RasterViewport& vp,
                          const std::vector<const std::vector<ScreenTriangle>*>& batches,
                          const DrawOptions& opt, int y0, int y1) {
    y0 = std::max(y0, vp.clipY0);
    y1 = std::min(y1, vp.clipY1);
    if (y0 >= y1) return;
    const int W = target.width();
    uint32_t* color = target.pixels();
    float* depth = target.depth();
    const int S = kSubPixel;
    for (const auto* batch : batches) {
        for (const ScreenTriangle& t : *batch) {
            if (t.maxY < y0 || t.minY >= y1) continue;
            // Products of two sub-pixel coordinates can pass 32 bits.
            int64_t A[3], B[3], bias[3];
            int32_t ax[3], ay[3];
            for (int i = 0; i < 3; ++i) {
                int j = (i + 1) % 3;
                int64_t dx = t.x[j] - t.x[i], dy = t.y[j] - t.y[i];
                A[i] = -dy;
                B[i] = dx;
                ax[i] = t.x[i];
                ay[i] = t.y[i];
                // Top and left edges own the pixels on them, so shared edges are drawn once.
                bool topLeft = dy < 0 || (dy == 0 && dx > 0);
                // The edge value is a whole number, so a bias of -1 turns >= 0 into > 0. Two
                // neighbours run along their shared edge in opposite directions, so just one of
                // them owns it.
                bias[i] = topLeft ? 0 : -1;
            }
            int rowStart = std::max(t.minY, y0), rowEnd = std::min(t.maxY, y1 - 1);
            for (int py = rowStart; py <= rowEnd; ++py) {
                int64_t cy = static_cast<int64_t>(py) * S + S / 2;
                // The exact span of pixel centres inside all three edges:
                // E(px) = A (S px + S/2 - ax) + B (cy - ay) + bias >= 0.
                int64_t lo = t.minX, hi = t.maxX;
                for (int i = 0; i < 3 && lo <= hi; ++i) {
                    int64_t r = B[i] * (cy - ay[i]) + bias[i];
                    // A level edge has the same value along the row, so the row is either
                    // unaffected or emptied.
                    if (A[i] == 0) {
                        if (r < 0) hi = lo - 1;
                        continue;
                    }
                    // A positive d gives a lower bound: d = 32 and k = 70 mean px >= 3. A negative
                    // one gives an upper bound: d = -32 and k = -70 mean px <= 2.
                    int64_t k = -r - A[i] * (S / 2 - ax[i]);  // S A px >= k
                    int64_t d = A[i] * S;
                    if (d > 0)
                        lo = std::max(lo, ceilDiv(k, d));
                    else
                        hi = std::min(hi, floorDiv(-k, -d));
                }
                if (lo > hi) continue;
                const int xs = static_cast<int>(lo), xe = static_cast<int>(hi);
                const float fy = static_cast<float>(py) + 0.5f;
                const float fx = static_cast<float>(xs) + 0.5f;
                // Depth is worked out at the centre of the span's first pixel and then stepped by
                // dz.
                float z = t.z0 + t.dzdx * fx + t.dzdy * fy;
                const float dz = t.dzdx;
                uint32_t* crow = color + static_cast<size_t>(py) * W;
                float* drow = depth + static_cast<size_t>(py) * W;
                if (t.flat && !opt.blend) {
                    const uint32_t c = t.flatColor;
                    if (opt.depthTest && opt.depthWrite) {
                        for (int px = xs; px <= xe; ++px, z += dz)
                            if (z <= drow[px] && z <= 1.0f) {
                                crow[px] = c;
                                drow[px] = z;
                            }
                    } else {
                        for (int px = xs; px <= xe; ++px, z += dz)
                            if (z <= 1.0f && (!opt.depthTest || z <= drow[px])) {
                                crow[px] = c;
                                if (opt.depthWrite) drow[px] = z;
                            }
                    }
                    continue;
                }
                float cr = 0, cg = 0, cb = 0, ca = 0;
                if (!t.flat) {
                    cr = t.c0[0] + t.dcdx[0] * fx + t.dcdy[0] * fy;
                    cg = t.c0[1] + t.dcdx[1] * fx + t.dcdy[1] * fy;
                    cb = t.c0[2] + t.dcdx[2] * fx + t.dcdy[2] * fy;
                    ca = t.c0[3] + t.dcdx[3] * fx + t.dcdy[3] * fy;
                }
                for (int px = xs; px <= xe; ++px) {
                    if (z <= 1.0f && (!opt.depthTest || z <= drow[px])) {
                        uint32_t c =
                            t.flat
                                ? t.flatColor
                                : RenderTarget::Pack(Color32{toByte(cr), toByte(cg), toByte(cb), toByte(ca)});
                        // Blending reads what is already in the pixel, so the result depends on
                        // the order of the triangles.
                        crow[px] = opt.blend ? RenderTarget::Blend(crow[px], c, 255) : c;
                        if (opt.depthWrite) drow[px] = z;
                    }
                    z += dz;
                    if (!t.flat) {
                        cr += t.dcdx[0];
                        cg += t.dcdx[1];
                        cb += t.dcdx[2];
                        ca += t.dcdx[3];
                    }
                }
            }
        }
    }
}

void Rasterizer::draw(RenderTarget& target, const RasterViewport& vp,
                      const std::vector<const std::vector<ScreenTriangle>*>& batches, const DrawOptions& opt,
                      RasterizerPool& pool) {
    int y0 = std::max(0, vp.clipY0), y1 = std::min(target.height(), vp.clipY1);
    if (y0 >= y1) return;
    // Rounded up: 100 rows make 7 bands, the last of 4 rows. A row belongs to one band only, so
    // bands touch no common pixel and may run in any order.
    int bands = (y1 - y0 + kBandRows - 1) / kBandRows;
    pool.run(bands, [&](int b) {
        int from = y0 + b * kBandRows;
        drawRows(target, vp, batches, opt, from, std::min(y1, from + kBandRows));
    });
}
