/*
 * Cuts a polygon on the x/z plane into index triples by repeatedly clipping ears; y is ignored.
 * Triangulate first orders the indices by the sign of Area, since Snip accepts only corners that
 * turn counter-clockwise with x right and z up, then walks the shrinking list and removes the
 * middle corner of each ear. The points themselves are never changed.
 */
#include "map/helpers/Triangulator.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Kartovel::Helpers {
// Shares the caller's vector, so later edits to it affect the next call; null becomes an empty
// list.
Triangulator::Triangulator(std::shared_ptr<std::vector<Vector3>> points)
    : m_points(points ? std::move(points) : std::make_shared<std::vector<Vector3>>()) {}

Triangulator::Triangulator(std::span<const Vector3> points)
    : m_points(std::make_shared<std::vector<Vector3>>(points.begin(), points.end())) {}

float Triangulator::Area() const {
    const std::vector<Vector3>& pts = *m_points;
    const int n = static_cast<int>(pts.size());
    float a = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++) {
        a += pts[p].x * pts[q].z - pts[q].x * pts[p].z;
    }
    return a * 0.5f;
}

// Edges count as inside, so another vertex lying on one, or coinciding with a corner, blocks the
// ear.
bool Triangulator::InsideTriangle(Vector3 A, Vector3 B, Vector3 C, Vector3 P) {
    const float c1 = (C.x - B.x) * (P.z - B.z) - (C.z - B.z) * (P.x - B.x);
    const float c2 = (A.x - C.x) * (P.z - C.z) - (A.z - C.z) * (P.x - C.x);
    const float c3 = (B.x - A.x) * (P.z - A.z) - (B.z - A.z) * (P.x - A.x);
    return c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
    const std::vector<Vector3>& pts = *m_points;
    const int count = static_cast<int>(pts.size());
    if (n < 0 || n > static_cast<int>(V.size())) return false;
    for (int i : {u, v, w}) {
        if (i < 0 || i >= n || V[i] < 0 || V[i] >= count) return false;
    }
    const Vector3 A = pts[V[u]];
    const Vector3 B = pts[V[v]];
    const Vector3 C = pts[V[w]];
    // Reflex and degenerate corners are no ears: the cross product must be strictly positive.
    if (Mathf::Epsilon > (B.x - A.x) * (C.z - A.z) - (B.z - A.z) * (C.x - A.x)) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (V[p] < 0 || V[p] >= count) return false;
        if (InsideTriangle(A, B, C, pts[V[p]])) return false;
    }
    return true;
}

std::vector<int> Triangulator::Triangulate() const {
    const int n = static_cast<int>(m_points->size());
    std::vector<int> result;
    if (n < 3) return result;

    std::vector<int> V(n);
    if (Area() > 0.0f) {
        for (int i = 0; i < n; ++i) V[i] = i;
    } else {
        for (int i = 0; i < n; ++i) V[i] = n - 1 - i;
    }

    int nv = n;
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        // Two full rounds without an ear: the polygon is bad, keep what was found.
        if (count-- <= 0) return result;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(u, v, w, nv, V)) {
            result.push_back(V[u]);
            result.push_back(V[v]);
            result.push_back(V[w]);
            // Closes the gap left by corner v while keeping the order of the remaining ones.
            for (int s = v, t = v + 1; t < nv; ++s, ++t) V[s] = V[t];
            --nv;
            // Each ear found restarts the budget for the smaller polygon.
            count = 2 * nv;
        }
    }
    // Flips the winding: the square (0,0), (1,0), (1,1), (0,1) yields 3,0,1,1,2,3 and is returned
    // as 3,2,1,1,0,3.
    std::reverse(result.begin(), result.end());
    return result;
}
}  // namespace Kartovel::Helpers
