#include "map/helpers/Triangulator.h"

#include <algorithm>
#include <cstring>

#include "engine/math/Mathf.h"

namespace Kartovel::Helpers {
// Shares the caller's vector, so later edits to it affect the next call; null becomes an empty
// list.
Triangulator::Triangulator(std::shared_ptr<std::vector<Vector3>> points)
    : m_points(points ? std::move(points) : std::make_shared<std::vector<Vector3>>()) {}

Triangulator::Triangulator(std::span<const Vector3> points)
    : m_points(std::make_shared<std::vector<Vector3>>(points.begin(), points.end())) {}

namespace {
float areaOf(std::span<const Vector3> pts) {
    const int n = static_cast<int>(pts.size());
    float a = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++) {
        a += pts[p].x * pts[q].z - pts[q].x * pts[p].z;
    }
    return a * 0.5f;
}

// Four lanes; the compilers' vector types give each lane the plain single-precision arithmetic.
using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));
constexpr int kLanes = 4;

// Room for n points in whole lanes.
size_t lanesFor(int n) {
    return static_cast<size_t>((n + kLanes - 1) / kLanes * kLanes);
}

// Whether the corner u-v-w of the polygon of n points (x and z apart, each list padded to whole
// lanes) is an ear: InsideTriangle's arithmetic, four points at a time, as roofs come by the thousand.
bool isEar(const float* xs, const float* zs, int u, int v, int w, int n) {
    const float ax = xs[u], az = zs[u], bx = xs[v], bz = zs[v], cx = xs[w], cz = zs[w];
    // Reflex and degenerate corners are no ears: the cross product must be strictly positive.
    if (Mathf::Epsilon > (bx - ax) * (cz - az) - (bz - az) * (cx - ax)) return false;
    const float e1x = cx - bx, e1z = cz - bz, e2x = ax - cx, e2z = az - cz, e3x = bx - ax, e3z = bz - az;
    const Ints step = {0, 1, 2, 3};
    for (int first = 0; first < n; first += kLanes) {
        Floats px, pz;
        std::memcpy(&px, xs + first, sizeof px);
        std::memcpy(&pz, zs + first, sizeof pz);
        const Floats c1 = e1x * (pz - bz) - e1z * (px - bx);
        const Floats c2 = e2x * (pz - cz) - e2z * (px - cx);
        const Floats c3 = e3x * (pz - az) - e3z * (px - ax);
        const Ints p = first + step;
        const Ints inside = (c1 >= 0.0f) & (c2 >= 0.0f) & (c3 >= 0.0f) & (p != u) & (p != v) & (p != w) & (p < n);
        if (inside[0] | inside[1] | inside[2] | inside[3]) return false;
    }
    return true;
}
}  // namespace

float Triangulator::Area() const {
    return areaOf(*m_points);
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
    for (int i : {u, v, w})
        if (i < 0 || i >= n) return false;
    std::vector<float> xs(lanesFor(n)), zs(lanesFor(n));
    for (int i = 0; i < n; ++i) {
        if (V[i] < 0 || V[i] >= count) return false;
        xs[i] = pts[V[i]].x;
        zs[i] = pts[V[i]].z;
    }
    return isEar(xs.data(), zs.data(), u, v, w, n);
}

std::vector<int> Triangulator::Triangulate() const {
    std::vector<int> result;
    Triangulate(*m_points, result);
    return result;
}

void Triangulator::Triangulate(std::span<const Vector3> pts, std::vector<int>& out, int offset) {
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;

    // The walk's polygon: indices into pts, with their points beside them so that an ear test reads
    // one array. Kept per thread, as roofs come by the thousand.
    thread_local std::vector<int> V;
    thread_local std::vector<float> xs, zs;
    V.clear();

    // A corner repeated at once (single-precision rounding of close positions makes them) blocks
    // every ear it touches, so only the first of a run takes part; its indices still name the list.
    auto same = [&](int a, int b) { return pts[a].x == pts[b].x && pts[a].z == pts[b].z; };
    for (int i = 0; i < n; ++i)
        if (V.empty() || !same(V.back(), i)) V.push_back(i);
    while (V.size() > 1 && same(V.back(), V.front())) V.pop_back();
    if (V.size() < 3) return;
    if (areaOf(pts) <= 0.0f) std::reverse(V.begin(), V.end());
    xs.assign(lanesFor(static_cast<int>(V.size())), 0.0f);
    zs.assign(xs.size(), 0.0f);
    for (size_t i = 0; i < V.size(); ++i) {
        xs[i] = pts[V[i]].x;
        zs[i] = pts[V[i]].z;
    }

    const size_t first = out.size();
    int nv = static_cast<int>(V.size());
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        // Two full rounds without an ear: the polygon is bad, keep what was found.
        if (count-- <= 0) break;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (isEar(xs.data(), zs.data(), u, v, w, nv)) {
            out.insert(out.end(), {V[u] + offset, V[v] + offset, V[w] + offset});
            for (int s = v, t = v + 1; t < nv; ++s, ++t) {
                V[s] = V[t];
                xs[s] = xs[t];
                zs[s] = zs[t];
            }
            --nv;
            count = 2 * nv;
        }
    }
    // Found triangles face up also when the walk got stuck, so a partial roof is seen from above.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}
}  // namespace Kartovel::Helpers
