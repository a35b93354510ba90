#pragma once
// The geometry library's own constrained Delaunay triangulation of a ring, as a set of triangles by
// input index, each turned to start at its smallest index; for comparing the triangulation with it.
#include <geos_c.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <vector>

#include "engine/platform/Triangulation.h"

namespace librarytriangles {

using Triangle = std::array<int, 3>;

// Counter-clockwise triple turned so that its smallest index comes first.
inline Triangle canonical(int a, int b, int c) {
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}

inline std::set<Triangle> asSet(const std::vector<Triangulation::Point>& ring, const std::vector<int>& idx) {
    std::set<Triangle> out;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const auto& a = ring[static_cast<std::size_t>(idx[t])];
        const auto& b = ring[static_cast<std::size_t>(idx[t + 1])];
        const auto& c = ring[static_cast<std::size_t>(idx[t + 2])];
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        out.insert(cross > 0 ? canonical(idx[t], idx[t + 1], idx[t + 2])
                             : canonical(idx[t], idx[t + 2], idx[t + 1]));
    }
    return out;
}

// The library's triangles of a ring of distinct points (not closed); empty when it gives none.
inline std::set<Triangle> of(const std::vector<Triangulation::Point>& ring) {
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size() + 1), 2);
    for (std::size_t i = 0; i <= ring.size(); ++i) {
        const auto& p = ring[i % ring.size()];
        GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.x, p.y);
    }
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
    GEOSGeometry* triangles = polygon ? GEOSConstrainedDelaunayTriangulation_r(h, polygon) : nullptr;
    std::vector<int> idx;
    const int n = triangles ? GEOSGetNumGeometries_r(h, triangles) : 0;
    for (int t = 0; t < n; ++t) {
        const GEOSCoordSequence* s =
            GEOSGeom_getCoordSeq_r(h, GEOSGetExteriorRing_r(h, GEOSGetGeometryN_r(h, triangles, t)));
        for (unsigned c = 0; c < 3; ++c) {
            double x = 0, y = 0;
            GEOSCoordSeq_getXY_r(h, s, c, &x, &y);
            const auto it =
                std::find_if(ring.begin(), ring.end(), [&](const auto& p) { return p.x == x && p.y == y; });
            idx.push_back(static_cast<int>(it - ring.begin()));
        }
    }
    if (triangles) GEOSGeom_destroy_r(h, triangles);
    if (polygon) GEOSGeom_destroy_r(h, polygon);
    GEOS_finish_r(h);
    return asSet(ring, idx);
}

}  // namespace librarytriangles
