#include "engine/platform/Triangulation.h"

#include <geos_c.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace {
// One GEOS context per thread; its handlers collect the library's messages of the current call.
struct GeosContext {
    GEOSContextHandle_t handle = nullptr;
    std::string messages;

    // GEOS hands back the pointer given at registration, which is how a plain C callback reaches
    // this object. Several messages in one call are joined with "; ".
    static void onMessage(const char* message, void* userdata) {
        auto* self = static_cast<GeosContext*>(userdata);
        if (!self->messages.empty()) self->messages += "; ";
        self->messages += message ? message : "";
    }

    GeosContext() : handle(GEOS_init_r()) {
        if (!handle) return;
        GEOSContext_setNoticeMessageHandler_r(handle, onMessage, this);
        GEOSContext_setErrorMessageHandler_r(handle, onMessage, this);
    }
    ~GeosContext() {
        if (handle) GEOS_finish_r(handle);
    }
    // The library holds the address of this object for its callbacks, and the handle must be
    // finished once, so copying is ruled out.
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;
};

GeosContext& geos() {
    // Built on a thread's first call and finished when that thread ends, so no lock is needed
    // around GEOS calls.
    thread_local GeosContext context;
    return context;
}

struct PointKey {
    std::uint64_t x;
    std::uint64_t y;
    auto operator<=>(const PointKey&) const = default;
};

// Adding 0.0 turns -0.0 into 0.0, so both name the same point.
PointKey keyOf(double x, double y) {
    return {std::bit_cast<std::uint64_t>(x + 0.0), std::bit_cast<std::uint64_t>(y + 0.0)};
}

using Point = Triangulation::Point;

// The input points by coordinate, each with the first index it has: the library hands back
// coordinates, not indices. A sorted list rather than a hash map, as most rings are small.
class PointIndex {
  public:
    // Points [first, last) of `all` as one ring; returns how many of them are distinct.
    size_t addRing(const std::vector<Point>& all, size_t first, size_t last) {
        const auto from = static_cast<std::ptrdiff_t>(keyed_.size());
        for (size_t i = first; i < last; ++i) keyed_.push_back({keyOf(all[i].x, all[i].y), static_cast<int>(i)});
        std::sort(keyed_.begin() + from, keyed_.end());
        size_t distinct = 0;
        for (auto i = keyed_.begin() + from; i != keyed_.end(); ++i)
            if (i == keyed_.begin() + from || i->key != (i - 1)->key) ++distinct;
        sorted_ = from == 0;
        return distinct;
    }
    // The first index of the point, or -1.
    int find(double x, double y) {
        if (!sorted_) std::sort(keyed_.begin(), keyed_.end());
        sorted_ = true;
        const PointKey k = keyOf(x, y);
        const auto it = std::lower_bound(keyed_.begin(), keyed_.end(), Keyed{k, -1});
        return it != keyed_.end() && it->key == k ? it->index : -1;
    }

  private:
    struct Keyed {
        PointKey key;
        int index;
        auto operator<=>(const Keyed&) const = default;
    };
    std::vector<Keyed> keyed_;
    bool sorted_ = true;
};

std::vector<int> failed(std::size_t points, std::size_t holes, const std::string& reason) {
    std::string line = "Triangulation: ring of " + std::to_string(points) + " points";
    if (holes > 0) line += " with " + std::to_string(holes) + (holes == 1 ? " hole" : " holes");
    Debug::Log(line + " gives no triangles: " + reason);
    return {};
}

// Whether the ring is closed by repeating its first point.
bool closedRing(const std::vector<Point>& all, std::size_t first, std::size_t count) {
    const Point& a = all[first];
    const Point& z = all[first + count - 1];
    return a.x == z.x && a.y == z.y;
}

// A closed ring over the points [first, first + count) of all; null on failure.
GEOSGeometry* makeRing(GEOSContextHandle_t h, const std::vector<Point>& all, std::size_t first,
                       std::size_t count) {
    const std::size_t size = closedRing(all, first, count) ? count : count + 1;
    std::vector<double> xy;
    xy.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        const Point& p = all[first + (i < count ? i : 0)];
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    GEOSCoordSequence* seq = GEOSCoordSeq_copyFromBuffer_r(h, xy.data(), static_cast<unsigned>(size), 0, 0);
    if (!seq) return nullptr;
    return GEOSGeom_createLinearRing_r(h, seq);  // takes the sequence
}

// The sign of the turn a-b-c (positive counter-clockwise), or 0 when double arithmetic cannot tell it
// for certain (the error bound of Shewchuk's fast orientation test) or it is none.
int turn(const Point& a, const Point& b, const Point& c) {
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    double sum;
    if (left > 0) {
        if (right <= 0) return det > 0 ? 1 : (det < 0 ? -1 : 0);
        sum = left + right;
    } else if (left < 0) {
        if (right >= 0) return det > 0 ? 1 : (det < 0 ? -1 : 0);
        sum = -left - right;
    } else {
        return det > 0 ? 1 : (det < 0 ? -1 : 0);
    }
    constexpr double kEpsilon = 0x1p-53;
    const double bound = (3.0 + 16.0 * kEpsilon) * kEpsilon * sum;
    return det >= bound ? 1 : (det <= -bound ? -1 : 0);
}

// Whether segments p-q and r-s certainly share no point.
bool apart(const Point& p, const Point& q, const Point& r, const Point& s) {
    if (std::max(p.x, q.x) < std::min(r.x, s.x) || std::max(r.x, s.x) < std::min(p.x, q.x) ||
        std::max(p.y, q.y) < std::min(r.y, s.y) || std::max(r.y, s.y) < std::min(p.y, q.y))
        return true;
    const int a = turn(p, q, r), b = turn(p, q, s);
    if (a != 0 && a == b) return true;
    const int c = turn(r, s, p), d = turn(r, s, q);
    return c != 0 && c == d;
}

// Whether the way a-b-c goes on forward at b.
bool straightOn(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) > 0;
}

// Whether a ring without holes is certainly simple, which the library's validity test would confirm
// at a much higher price: no point twice, no two edges touching but neighbours at their shared
// corner. Anything in doubt goes to the library. Quadratic in the points, so only for rings of up to
// kMaxPoints.
constexpr std::size_t kMaxPoints = 256;
bool certainlySimple(const std::vector<Point>& ring, std::size_t distinct) {
    const std::size_t m = closedRing(ring, 0, ring.size()) ? ring.size() - 1 : ring.size();
    if (m < 3 || m > kMaxPoints || distinct != m) return false;
    auto at = [&](std::size_t i) -> const Point& { return ring[i % m]; };
    for (std::size_t i = 0; i < m; ++i) {
        // Neighbouring edges meet only at their corner when the corner turns or the ring goes straight
        // on there; folding back, they overlap.
        if (turn(at(i), at(i + 1), at(i + 2)) == 0 && !straightOn(at(i), at(i + 1), at(i + 2))) return false;
        // Edges further apart do not meet at all; the last edge neighbours the first.
        for (std::size_t j = i + 2; j < m; ++j) {
            if (i == 0 && j == m - 1) continue;
            if (!apart(at(i), at(i + 1), at(j), at(j + 1))) return false;
        }
    }
    return true;
}

// The sign of d's place against the circle through a, b, c (counter-clockwise): positive inside,
// negative outside, 0 on it or when double arithmetic cannot tell (Shewchuk's error bound).
int inCircle(const Point& a, const Point& b, const Point& c, const Point& d) {
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    constexpr double kEpsilon = 0x1p-53;
    const double bound = (10.0 + 96.0 * kEpsilon) * kEpsilon * permanent;
    return det > bound ? 1 : (det < -bound ? -1 : 0);
}

// The constrained Delaunay triangulation of a ring that is certainly simple, without the library,
// whose set-up costs far more than the work on the small rings of a tile: ear clipping, then edge
// flips until no edge inside the ring has the opposite corner within its triangle's circle. False when
// the arithmetic leaves a step in doubt; the library then takes the ring.
bool simpleRingDelaunay(const std::vector<Point>& ring, int m, std::vector<int>& out) {
    double twiceArea = 0;
    for (int i = 0, j = m - 1; i < m; j = i++) twiceArea += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    if (!(twiceArea != 0)) return false;

    // Corners by position in counter-clockwise order; those still to clip form a doubly linked list.
    std::vector<int> order(m), prev(m), next(m);
    for (int i = 0; i < m; ++i) {
        order[i] = twiceArea > 0 ? i : m - 1 - i;
        prev[i] = (i + m - 1) % m;
        next[i] = (i + 1) % m;
    }
    auto at = [&](int k) -> const Point& { return ring[order[k]]; };
    auto isEar = [&](int k) {
        const Point &a = at(prev[k]), &b = at(k), &c = at(next[k]);
        if (turn(a, b, c) <= 0) return false;
        for (int r = next[next[k]]; r != prev[k]; r = next[r]) {
            // On an edge or in doubt counts as inside.
            const Point& x = at(r);
            if (turn(a, b, x) >= 0 && turn(b, c, x) >= 0 && turn(c, a, x) >= 0) return false;
        }
        return true;
    };

    std::vector<std::array<int, 3>> tris;  // by position, counter-clockwise
    tris.reserve(m - 2);
    int k = 0;
    for (int left = m, sinceLast = 0; left > 3;) {
        if (isEar(k)) {
            tris.push_back({prev[k], k, next[k]});
            next[prev[k]] = next[k];
            prev[next[k]] = prev[k];
            k = next[k];
            --left;
            sinceLast = 0;
        } else {
            if (++sinceLast > left) return false;
            k = next[k];
        }
    }
    tris.push_back({prev[k], k, next[k]});
    if (turn(at(prev[k]), at(k), at(next[k])) <= 0) return false;

    // Each edge inside the ring is shared by two triangles: a-b in one runs b-a in the other.
    std::vector<int> owner(m * m, -1);  // directed edge a * m + b -> triangle * 3 + its side
    auto enter = [&](int t) {
        for (int e = 0; e < 3; ++e) owner[tris[t][e] * m + tris[t][(e + 1) % 3]] = t * 3 + e;
    };
    for (int t = 0; t < static_cast<int>(tris.size()); ++t) enter(t);
    auto onRing = [m](int a, int b) { return (a + 1) % m == b || (b + 1) % m == a; };
    std::vector<std::array<int, 2>> todo;
    for (const auto& t : tris)
        for (int e = 0; e < 3; ++e)
            if (t[e] < t[(e + 1) % 3] && !onRing(t[e], t[(e + 1) % 3]))
                todo.push_back({t[e], t[(e + 1) % 3]});
    // Each flip is certain, so they come to an end; the cap only guards against a fault.
    for (int flips = 0; !todo.empty();) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        const int o1 = owner[a * m + b], o2 = owner[b * m + a];
        if (o1 < 0 || o2 < 0) continue;  // flipped away meanwhile
        const int t1 = o1 / 3, t2 = o2 / 3;
        const int c = tris[t1][(o1 % 3 + 2) % 3], d = tris[t2][(o2 % 3 + 2) % 3];
        if (inCircle(at(a), at(b), at(c), at(d)) <= 0) continue;
        // The new edge c-d must cross a-b for the two new triangles to be proper.
        if (turn(at(c), at(d), at(a)) >= 0 || turn(at(c), at(d), at(b)) <= 0) continue;
        if (++flips > 4 * m * m) return false;
        owner[a * m + b] = owner[b * m + a] = -1;
        tris[t1] = {a, d, c};
        tris[t2] = {d, b, c};
        enter(t1);
        enter(t2);
        for (const auto& [u, v] : {std::array<int, 2>{a, d}, {d, b}, {b, c}, {c, a}})
            if (!onRing(u, v)) todo.push_back({u, v});
    }

    out.clear();
    out.reserve(3 * tris.size());
    for (const auto& t : tris)
        for (int c : t) out.push_back(order[c]);
    return true;
}
}  // namespace

std::vector<int> Triangulation::Triangulate(const std::vector<Point>& ring,
                                            const std::vector<std::vector<Point>>& holes) {
    const std::size_t holeCount = holes.size();
    std::vector<Point> all(ring);
    std::vector<std::size_t> starts{0};
    for (const auto& hole : holes) {
        starts.push_back(all.size());
        all.insert(all.end(), hole.begin(), hole.end());
    }
    starts.push_back(all.size());

    for (const Point& p : all) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return failed(ring.size(), holeCount, "a point is not finite");
    }

    PointIndex index;
    std::size_t ringDistinct = 0;
    for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
        const std::size_t distinct = index.addRing(all, starts[r], starts[r + 1]);
        if (r == 0) ringDistinct = distinct;
        if (distinct < 3) {
            return failed(ring.size(), holeCount,
                          r == 0 ? "fewer than 3 distinct points"
                                 : "hole " + std::to_string(r - 1) + " has fewer than 3 distinct points");
        }
    }

    const bool simple = holeCount == 0 && certainlySimple(ring, ringDistinct);
    if (simple) {
        std::vector<int> own;
        const std::size_t m = closedRing(ring, 0, ring.size()) ? ring.size() - 1 : ring.size();
        if (simpleRingDelaunay(ring, static_cast<int>(m), own)) return own;
    }

    GeosContext& ctx = geos();
    GEOSContextHandle_t h = ctx.handle;
    if (!h) return failed(ring.size(), holeCount, "the geometry library did not start");
    ctx.messages.clear();

    std::vector<GEOSGeometry*> rings;
    for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
        GEOSGeometry* g = makeRing(h, all, starts[r], starts[r + 1] - starts[r]);
        if (!g) {
            for (GEOSGeometry* made : rings) GEOSGeom_destroy_r(h, made);
            return failed(ring.size(), holeCount, ctx.messages.empty() ? "ring not accepted" : ctx.messages);
        }
        rings.push_back(g);
    }
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, rings[0], holeCount ? rings.data() + 1 : nullptr,
                                                     static_cast<unsigned>(holeCount));
    if (!polygon)
        return failed(ring.size(), holeCount, ctx.messages.empty() ? "polygon not accepted" : ctx.messages);

    // The library fills self-crossing rings with overlapping triangles instead of failing, so only
    // valid polygons go on; a ring touching itself to enclose a hole is fine.
    if (!simple) {
        char* reason = nullptr;
        GEOSGeometry* location = nullptr;
        const char valid =
            GEOSisValidDetail_r(h, polygon, GEOSVALID_ALLOW_SELFTOUCHING_RING_FORMING_HOLE, &reason, &location);
        std::string why = reason ? reason : "";
        if (reason) GEOSFree_r(h, reason);
        if (location) GEOSGeom_destroy_r(h, location);
        if (valid != 1) {
            GEOSGeom_destroy_r(h, polygon);
            if (valid == 0) return failed(ring.size(), holeCount, "invalid polygon (" + why + ")");
            return failed(ring.size(), holeCount, ctx.messages.empty() ? "validity test failed" : ctx.messages);
        }
    }

    GEOSGeometry* triangles = GEOSConstrainedDelaunayTriangulation_r(h, polygon);
    GEOSGeom_destroy_r(h, polygon);
    if (!triangles)
        return failed(ring.size(), holeCount, ctx.messages.empty() ? "triangulation failed" : ctx.messages);

    std::vector<int> result;
    std::size_t unmapped = 0;
    const int n = GEOSGetNumGeometries_r(h, triangles);
    result.reserve(n > 0 ? static_cast<std::size_t>(n) * 3 : 0);
    for (int t = 0; t < n; ++t) {
        const GEOSGeometry* tri = GEOSGetGeometryN_r(h, triangles, t);
        const GEOSGeometry* shell = tri ? GEOSGetExteriorRing_r(h, tri) : nullptr;
        const GEOSCoordSequence* seq = shell ? GEOSGeom_getCoordSeq_r(h, shell) : nullptr;
        unsigned size = 0;
        if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &size) || size < 3) {
            ++unmapped;
            continue;
        }
        int idx[3];
        bool mapped = true;
        for (unsigned c = 0; c < 3 && mapped; ++c) {
            double x = 0, y = 0;
            if (!GEOSCoordSeq_getXY_r(h, seq, c, &x, &y)) {
                mapped = false;
                break;
            }
            idx[c] = index.find(x, y);
            mapped = idx[c] >= 0;
        }
        if (!mapped) {
            ++unmapped;
            continue;
        }
        const Point& a = all[idx[0]];
        const Point& b = all[idx[1]];
        const Point& c = all[idx[2]];
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Flat triangles (merged duplicates among them) add nothing to the surface.
        if (cross > 0) {
            result.insert(result.end(), {idx[0], idx[1], idx[2]});
        } else if (cross < 0) {
            result.insert(result.end(), {idx[0], idx[2], idx[1]});
        }
    }
    GEOSGeom_destroy_r(h, triangles);

    if (unmapped > 0) {
        Debug::Log("Triangulation: dropped " + std::to_string(unmapped) +
                   " triangles that do not name input points");
    }
    if (result.empty()) return failed(ring.size(), holeCount, "no triangle has an area");
    return result;
}
