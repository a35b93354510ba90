/*
 * Sorts a mesh's triangles into a tree of boxes and walks it for ray and box queries. The
 * constructor filters the triangles, lets build() split a list of indices, then reorders the
 * triangles to match, so each leaf is one contiguous run of slots. Nodes lie in depth-first order:
 * a left child directly follows its parent, and only the right child's index is stored. Both walks
 * depend on that layout and use fixed-size stacks instead of recursion.
 */
#include "engine/physics/MeshTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/physics/Geometry.h"
#include "engine/render/Mesh.h"

namespace {
constexpr int kLeafSize = 4;
// Also sizes the walks' stacks. Opening an inner node removes one entry and adds at most two, so
// the stack grows by at most one per level.
constexpr int kMaxDepth = 48;

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Slab test; returns the entry distance or a negative value when the box is missed within [0, maxT].
float rayBox(Vector3 o, Vector3 inv, Vector3 mn, Vector3 mx, float maxT) {
    // The range starts at 0, so an origin inside the box returns 0 and a negative result can only
    // mean a miss.
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        // For a slab from 1 to 3, origin 0 and direction 2 (inv 0.5), the ray is inside for t from
        // 0.5 to 1.5. A zero direction component makes inv infinite, and an origin between the
        // planes then leaves the range as it is.
        float a = (mn[i] - o[i]) * inv[i], b = (mx[i] - o[i]) * inv[i];
        if (std::isnan(a) || std::isnan(b)) {  // 0 * inf: the origin lies on the slab's plane
            if (o[i] < mn[i] || o[i] > mx[i]) return -1;
            continue;
        }
        if (a > b) std::swap(a, b);
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return -1;
    }
    return t0;
}
}  // namespace

// The indices are checked before any corner is read. MeshCollider's outline uses the same test, so
// its box covers the same triangles as the tree.
bool MeshTree::Keeps(const std::vector<Vector3>& v, int i0, int i1, int i2) {
    const int n = static_cast<int>(v.size());
    return i0 >= 0 && i1 >= 0 && i2 >= 0 && i0 < n && i1 < n && i2 < n && finite(v[i0]) && finite(v[i1]) &&
           finite(v[i2]);
}

MeshTree::MeshTree(const Mesh& mesh) {
    const auto& v = mesh.vertices;
    const auto& idx = mesh.triangles;
    tris_.reserve(idx.size() / 3);
    // One or two indices left over at the end are ignored and not counted as skipped.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
        if (!Keeps(v, i0, i1, i2)) {
            ++skipped_;
            continue;
        }
        // The index counts skipped triangles too, so it still fits the mesh's list: if triangle 0
        // is left out, slot 0 can hold triangle 1.
        tris_.push_back({v[i0], v[i1], v[i2], static_cast<int>(i / 3)});
    }
    if (tris_.empty()) return;
    std::vector<Vector3> centroids(tris_.size());
    for (size_t i = 0; i < tris_.size(); ++i) centroids[i] = (tris_[i].a + tris_[i].b + tris_[i].c) / 3.0f;
    std::vector<int> order(tris_.size());
    std::iota(order.begin(), order.end(), 0);
    nodes_.reserve(2 * tris_.size() / kLeafSize + 1);
    build(0, static_cast<int>(tris_.size()), order, centroids, 0);
    // Leaves refer to slots in tree order; put the triangles in that order once.
    std::vector<Tri> sorted(tris_.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = tris_[order[i]];
    tris_ = std::move(sorted);
}

int MeshTree::build(int begin, int end, std::vector<int>& order, const std::vector<Vector3>& centroids,
                    int depth) {
    // Held as an index because the recursive calls append nodes and may move the vector's storage.
    int self = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    const Tri& first = tris_[order[begin]];
    Vector3 mn = first.a, mx = mn, cmn = centroids[order[begin]], cmx = cmn;
    auto grow = [](Vector3& lo, Vector3& hi, Vector3 p) {
        for (int k = 0; k < 3; ++k) {
            if (p[k] < lo[k]) lo[k] = p[k];
            if (p[k] > hi[k]) hi[k] = p[k];
        }
    };
    for (int i = begin; i < end; ++i) {
        const Tri& t = tris_[order[i]];
        grow(mn, mx, t.a);
        grow(mn, mx, t.b);
        grow(mn, mx, t.c);
        grow(cmn, cmx, centroids[order[i]]);
    }
    nodes_[self].mn = mn;
    nodes_[self].mx = mx;
    Vector3 ext = cmx - cmn;
    int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    // Centroids that all coincide cannot be separated, so such a leaf, like one at the depth
    // limit, may hold more than kLeafSize triangles.
    if (end - begin <= kLeafSize || depth >= kMaxDepth || ext[axis] <= 0) {
        nodes_[self].first = begin;
        nodes_[self].count = end - begin;
        return self;
    }
    // Median split on the centroids along the widest axis.
    int mid = (begin + end) / 2;
    // Only the two halves matter, so a full sort is not needed. Ten triangles split into 5 and 5,
    // then each 5 into leaves of 2 and 3; neither half is ever empty.
    std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end,
                     [&](int a, int b) { return centroids[a][axis] < centroids[b][axis]; });
    // The left half must be built first: its root then lands at self + 1, where the walks expect
    // it.
    build(begin, mid, order, centroids, depth + 1);
    int right = build(mid, end, order, centroids, depth + 1);
    nodes_[self].first = right;
    nodes_[self].count = 0;
    return self;
}

Bounds MeshTree::bounds() const {
    if (nodes_.empty()) return Bounds();
    return Bounds::MinMax(nodes_[0].mn, nodes_[0].mx);
}

// Calls leaf for the slots of each leaf the ray reaches. maxT is a reference that leaf may lower,
// so boxes tested later are held to the shorter range.
template <class F>
void MeshTree::walkRay(Vector3 origin, Vector3 dir, float& maxT, F&& leaf) const {
    if (nodes_.empty()) return;
    Vector3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
    int stack[2 * kMaxDepth + 8];
    int top = 0;
    if (rayBox(origin, inv, nodes_[0].mn, nodes_[0].mx, maxT) < 0) return;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (n.count > 0) {
            // A box pushed before maxT shrank is not tested again, so leaf has to check the
            // distance itself.
            for (int i = n.first; i < n.first + n.count; ++i) leaf(i);
            continue;
        }
        int l = static_cast<int>(&n - nodes_.data()) + 1, r = n.first;
        float tl = rayBox(origin, inv, nodes_[l].mn, nodes_[l].mx, maxT);
        float tr = rayBox(origin, inv, nodes_[r].mn, nodes_[r].mx, maxT);
        // Push the farther child first so the nearer one is opened first and shrinks maxT.
        if (tl >= 0 && tr >= 0) {
            if (tl < tr) {
                stack[top++] = r;
                stack[top++] = l;
            } else {
                stack[top++] = l;
                stack[top++] = r;
            }
        } else if (tl >= 0) {
            stack[top++] = l;
        } else if (tr >= 0) {
            stack[top++] = r;
        }
    }
}

bool MeshTree::raycast(Vector3 origin, Vector3 dir, float maxT, bool twoSided, RayHit& hit) const {
    bool found = false;
    float limit = maxT;
    // The same variable is the walk's maxT and the lambda's limit, so each hit found prunes the
    // rest of the walk.
    walkRay(origin, dir, limit, [&](int i) {
        const Tri& tri = tris_[i];
        float t, u, v;
        // Accepting t equal to the limit lets an equally distant triangle reach the tie rule
        // below.
        if (Geometry::RayTriangle(origin, dir, tri.a, tri.b, tri.c, twoSided, t, u, v) && t <= limit) {
            // Equal distances keep the lower triangle index, so results do not depend on tree order.
            if (found && t == limit && tri.index > hit.triangle) return;
            limit = t;
            hit = {t, tri.index, u, v, i};
            found = true;
        }
    });
    return found;
}

// Appends to `out` without clearing it. Boxes that merely touch count as overlapping, and a slot
// returned is only a candidate, since its triangle may still miss the box.
void MeshTree::query(Vector3 mn, Vector3 mx, std::vector<int>& out) const {
    if (nodes_.empty()) return;
    int stack[2 * kMaxDepth + 8];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        int ni = stack[--top];
        const Node& n = nodes_[ni];
        if (n.mn.x > mx.x || n.mx.x < mn.x || n.mn.y > mx.y || n.mx.y < mn.y || n.mn.z > mx.z ||
            n.mx.z < mn.z)
            continue;
        if (n.count > 0) {
            // The leaf's box covers all its triangles together, so each one is tested on its own
            // to drop those outside.
            for (int i = n.first; i < n.first + n.count; ++i) {
                const Tri& t = tris_[i];
                Vector3 tmn = Vector3::Min(t.a, Vector3::Min(t.b, t.c)),
                        tmx = Vector3::Max(t.a, Vector3::Max(t.b, t.c));
                if (tmn.x <= mx.x && tmx.x >= mn.x && tmn.y <= mx.y && tmx.y >= mn.y && tmn.z <= mx.z &&
                    tmx.z >= mn.z)
                    out.push_back(i);
            }
            continue;
        }
        stack[top++] = n.first;
        stack[top++] = ni + 1;
    }
}
