/*
 * Fills a polygon, with or without holes, with triangles through the GEOS library and returns them
 * as indices into the caller's points. The input is flattened into one array, checked for finite
 * and distinct points, built into rings and a polygon, tested for validity and only then
 * triangulated. GEOS answers in coordinates, so a map keyed by exact bit patterns leads each
 * corner back to an input index. Failures pass through one helper that logs a line and returns an
 * empty list.
 */
#include "engine/platform/Triangulation.h"

#include <geos_c.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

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

// Coordinates as raw bits, so equality is exact: two points that differ in the last bit stay
// separate, with no tolerance.
struct PointKey {
    std::uint64_t x;
    std::uint64_t y;
    bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const {
        // The multiplier makes x and y count differently; with a plain XOR, every point with x ==
        // y would hash to 0, and (a, b) would collide with (b, a).
        return std::hash<std::uint64_t>{}(k.x) ^ (std::hash<std::uint64_t>{}(k.y) * 0x9e3779b97f4a7c15ull);
    }
};

// Adding 0.0 turns -0.0 into 0.0, so both name the same point.
PointKey keyOf(double x, double y) {
    return {std::bit_cast<std::uint64_t>(x + 0.0), std::bit_cast<std::uint64_t>(y + 0.0)};
}

using Point = Triangulation::Point;

std::vector<int> failed(std::size_t points, std::size_t holes, const std::string& reason) {
    std::string line = "Triangulation: ring of " + std::to_string(points) + " points";
    if (holes > 0) line += " with " + std::to_string(holes) + (holes == 1 ? " hole" : " holes");
    Debug::Log(line + " gives no triangles: " + reason);
    return {};
}

// A closed ring over the points [first, first + count) of all; null on failure.
GEOSGeometry* makeRing(GEOSContextHandle_t h, const std::vector<Point>& all, std::size_t first,
                       std::size_t count) {
    const Point& a = all[first];
    const Point& z = all[first + count - 1];
    // GEOS wants the last coordinate to equal the first. Four open points become five coordinates,
    // while five points that already close stay five. The count must not be 0 here; the
    // distinct-point test in Triangulate() sees to that.
    const bool closed = a.x == z.x && a.y == z.y;
    const std::size_t size = closed ? count : count + 1;
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(size), 2);
    if (!seq) return nullptr;
    for (std::size_t i = 0; i < size; ++i) {
        // For an open ring the last step has i == count and wraps back to the first point.
        const Point& p = all[first + (i < count ? i : 0)];
        if (!GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.x, p.y)) {
            // The sequence still belongs to this function until the ring is created, so it is
            // freed on this path.
            GEOSCoordSeq_destroy_r(h, seq);
            return nullptr;
        }
    }
    return GEOSGeom_createLinearRing_r(h, seq);  // takes the sequence
}
}  // namespace

std::vector<int> Triangulation::Triangulate(const std::vector<Point>& ring,
                                            const std::vector<std::vector<Point>>& holes) {
    const std::size_t holeCount = holes.size();
    std::vector<Point> all(ring);
    // Ring r covers all[starts[r]] up to, but not including, all[starts[r + 1]]. A ring of 4
    // points with one hole of 3 gives {0, 4, 7}.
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

    // The first index of every distinct point; the library hands back coordinates, not indices.
    std::unordered_map<PointKey, int, PointKeyHash> indexOf;
    indexOf.reserve(all.size());
    for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
        std::size_t distinct = 0;
        // Counted afresh for each ring, so a hole is judged by its own points even when they also
        // occur elsewhere.
        std::unordered_map<PointKey, bool, PointKeyHash> seen;
        for (std::size_t i = starts[r]; i < starts[r + 1]; ++i) {
            const PointKey k = keyOf(all[i].x, all[i].y);
            // emplace leaves an existing entry alone, so a repeated point keeps its lowest index.
            indexOf.emplace(k, static_cast<int>(i));
            if (seen.emplace(k, true).second) ++distinct;
        }
        if (distinct < 3) {
            return failed(ring.size(), holeCount,
                          r == 0 ? "fewer than 3 distinct points"
                                 : "hole " + std::to_string(r - 1) + " has fewer than 3 distinct points");
        }
    }

    GeosContext& ctx = geos();
    GEOSContextHandle_t h = ctx.handle;
    if (!h) return failed(ring.size(), holeCount, "the geometry library did not start");
    // The context outlives the call; without this, messages from an earlier call on the thread
    // would show up in this one's failure reason.
    ctx.messages.clear();

    std::vector<GEOSGeometry*> rings;
    for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
        GEOSGeometry* g = makeRing(h, all, starts[r], starts[r + 1] - starts[r]);
        if (!g) {
            // No polygon owns these rings yet, so they are freed one by one.
            for (GEOSGeometry* made : rings) GEOSGeom_destroy_r(h, made);
            return failed(ring.size(), holeCount, ctx.messages.empty() ? "ring not accepted" : ctx.messages);
        }
        rings.push_back(g);
    }
    // The polygon takes over the rings; destroying it later frees them as well, so they must not
    // be destroyed separately.
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, rings[0], holeCount ? rings.data() + 1 : nullptr,
                                                     static_cast<unsigned>(holeCount));
    if (!polygon)
        return failed(ring.size(), holeCount, ctx.messages.empty() ? "polygon not accepted" : ctx.messages);

    // The library fills self-crossing rings with overlapping triangles instead of failing, so only
    // valid polygons go on; a ring touching itself to enclose a hole is fine.
    char* reason = nullptr;
    GEOSGeometry* location = nullptr;
    const char valid =
        GEOSisValidDetail_r(h, polygon, GEOSVALID_ALLOW_SELFTOUCHING_RING_FORMING_HOLE, &reason, &location);
    std::string why = reason ? reason : "";
    if (reason) GEOSFree_r(h, reason);
    if (location) GEOSGeom_destroy_r(h, location);
    // 1 means valid and 0 invalid with a reason; another value means the test itself failed, and
    // the text then comes from the message handler.
    if (valid != 1) {
        GEOSGeom_destroy_r(h, polygon);
        if (valid == 0) return failed(ring.size(), holeCount, "invalid polygon (" + why + ")");
        return failed(ring.size(), holeCount, ctx.messages.empty() ? "validity test failed" : ctx.messages);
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
        // The triangle, its shell and the sequence are borrowed from the collection, so they are
        // not destroyed here and are usable only until it is.
        const GEOSGeometry* tri = GEOSGetGeometryN_r(h, triangles, t);
        const GEOSGeometry* shell = tri ? GEOSGetExteriorRing_r(h, tri) : nullptr;
        const GEOSCoordSequence* seq = shell ? GEOSGeom_getCoordSeq_r(h, shell) : nullptr;
        unsigned size = 0;
        // A triangle's shell is closed and so holds four coordinates; the first three are its
        // corners.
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
            // The lookup works because the triangulation uses the polygon's own vertices, bit for
            // bit. A corner that matches none drops the whole triangle.
            const auto it = indexOf.find(keyOf(x, y));
            if (it == indexOf.end()) {
                mapped = false;
                break;
            }
            idx[c] = it->second;
        }
        if (!mapped) {
            ++unmapped;
            continue;
        }
        const Point& a = all[idx[0]];
        const Point& b = all[idx[1]];
        const Point& c = all[idx[2]];
        // Twice the signed area, positive when counter-clockwise. (0,0), (4,0), (0,3) gives 12 and
        // is kept as it is; (0,0), (0,3), (4,0) gives -12 and has its last two indices swapped.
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
