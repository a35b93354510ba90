/*
 * Answers ray, contact, box and closest-point queries for a triangle mesh through two caches
 * filled on demand. The outline is enough for the world box; the other queries go through tree(),
 * which gets a shared tree from cook() when the mesh looks changed. Rays are traced in local
 * space, while contacts pick candidate triangles in local space and measure them in world space.
 * The const queries write these caches, and both depend on mesh(), which may first adopt the
 * MeshFilter's mesh.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace {

// Hashes the raw bytes, so an in-place edit that keeps the counts still shows. The two lists run
// together in the hash, which is why cook() compares their sizes as well.
uint64_t contentHash(const Mesh& m) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t bytes) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 4 <= bytes; i += 4) {
            uint32_t w;
            std::memcpy(&w, p + i, 4);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(m.vertices.data(), m.vertices.size() * sizeof(Vector3));
    mix(m.triangles.data(), m.triangles.size() * sizeof(int));
    return h;
}

// Trees by mesh, so that the many copies of one mesh (tile ground quads, spheres) share one tree.
struct CacheEntry {
    // Weak, as is the tree: the cache keeps neither alive, and a tree goes when the last collider
    // holding it lets go.
    std::weak_ptr<Mesh> mesh;
    size_t vertices = 0, triangles = 0;
    uint64_t hash = 0;
    std::weak_ptr<const MeshTree> tree;
};
std::unordered_map<const Mesh*, CacheEntry>& cache() {
    static std::unordered_map<const Mesh*, CacheEntry> c;
    return c;
}

std::shared_ptr<const MeshTree> cook(const std::shared_ptr<Mesh>& mesh, const std::string& owner) {
    auto& c = cache();
    // Dead entries are swept only once the map has grown past 256; live ones stay, so this is no
    // upper limit.
    if (c.size() > 256) {
        for (auto it = c.begin(); it != c.end();)
            it = (it->second.mesh.expired() || it->second.tree.expired()) ? c.erase(it) : std::next(it);
    }
    uint64_t h = contentHash(*mesh);
    auto it = c.find(mesh.get());
    // The key is a bare address, which a new mesh can get after an old one is freed. Comparing the
    // locked pointer proves the entry belongs to this mesh.
    if (it != c.end() && !it->second.mesh.expired() && it->second.mesh.lock() == mesh &&
        it->second.vertices == mesh->vertices.size() && it->second.triangles == mesh->triangles.size() &&
        it->second.hash == h) {
        if (auto t = it->second.tree.lock()) return t;
    }
    auto tree = std::make_shared<const MeshTree>(*mesh);
    if (tree->skippedTriangles() > 0)
        Debug::LogWarning("mesh collider on " + owner + ": " + std::to_string(tree->skippedTriangles()) +
                          " triangles with a bad index or corner were left out");
    // Replaces a stale entry; colliders still holding the former tree keep it until they next
    // cook.
    c[mesh.get()] = {mesh, mesh->vertices.size(), mesh->triangles.size(), h, tree};
    return tree;
}

}  // namespace

// Forgets what both caches were made from. The next tree() hashes the mesh again and reuses the
// shared tree if the content is the same and another collider still holds it.
void MeshCollider::Refresh() {
    tree_.reset();
    cookedMesh_ = nullptr;
    outline_ = Outline{};
}

const Mesh* MeshCollider::mesh() const {
    // Adoption happens once: if sharedMesh is cleared afterwards, the collider stays without a
    // mesh. Until the filter has a mesh, each call looks again.
    if (!sharedMesh && !tookFilterMesh_ && gameObject()) {
        if (auto* f = gameObject()->GetComponent<MeshFilter>(); f && f->sharedMesh) {
            const_cast<MeshCollider*>(this)->sharedMesh = f->sharedMesh;
            tookFilterMesh_ = true;
        }
    }
    return sharedMesh.get();
}

const MeshCollider::Outline& MeshCollider::outline() const {
    const Mesh* m = mesh();
    if (m == outline_.mesh && m && m->version() == outline_.version &&
        m->vertices.size() == outline_.vertices && m->triangles.size() == outline_.triangles)
        return outline_;
    // One counter for all colliders, starting at 1, so the initial boundsOutline_ of 0 matches no
    // outline made here.
    static uint64_t stamps = 0;
    outline_ = Outline{};
    outline_.mesh = m;
    outline_.stamp = ++stamps;
    if (!m) return outline_;
    outline_.version = m->version();
    outline_.vertices = m->vertices.size();
    outline_.triangles = m->triangles.size();
    const auto& v = m->vertices;
    const auto& idx = m->triangles;
    Vector3 mn, mx;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int c[3] = {idx[i], idx[i + 1], idx[i + 2]};
        if (!MeshTree::Keeps(v, c[0], c[1], c[2])) continue;
        // The first kept corner seeds the box; starting from a default value could stretch it to a
        // point outside the mesh.
        if (!outline_.any) mn = mx = v[c[0]];
        outline_.any = true;
        // As the tree grows its root box, so that both boxes are the same to the bit.
        for (int k : c)
            for (int a = 0; a < 3; ++a) {
                if (v[k][a] < mn[a]) mn[a] = v[k][a];
                if (v[k][a] > mx[a]) mx[a] = v[k][a];
            }
    }
    if (outline_.any) outline_.local = Bounds::MinMax(mn, mx);
    return outline_;
}

const MeshTree* MeshCollider::tree() const {
    const Mesh* m = mesh();
    if (!m) {
        tree_.reset();
        cookedMesh_ = nullptr;
        return nullptr;
    }
    // Only cheap fields are compared here, since hashing the content on each query would cost too
    // much. Edits that change none of them need Refresh().
    if (m != cookedMesh_ || m->version() != cookedVersion_ || m->vertices.size() != cookedVertices_ ||
        m->triangles.size() != cookedTriangles_ || !tree_) {
        tree_ = cook(sharedMesh, gameObject() ? gameObject()->name : std::string("?"));
        cookedMesh_ = m;
        cookedVertices_ = m->vertices.size();
        cookedTriangles_ = m->triangles.size();
        cookedVersion_ = m->version();
    }
    // An empty tree is still held, so the mesh is not cooked again on each call, but callers see
    // null.
    return tree_->empty() ? nullptr : tree_.get();
}

// Absolute matrix entries give the half sizes of the local box around the turned world box. Turned
// 45 degrees about y at scale 1, half sizes (1, 1, 1) become about (1.41, 1, 1.41). The result can
// be too large, which only adds candidates.
Bounds MeshCollider::worldBoxToLocal(const Bounds& world) const {
    const Affine& L = toLocal();
    Vector3 h = world.extents;
    Vector3 e{std::fabs(L.c0.x) * h.x + std::fabs(L.c1.x) * h.y + std::fabs(L.c2.x) * h.z,
              std::fabs(L.c0.y) * h.x + std::fabs(L.c1.y) * h.y + std::fabs(L.c2.y) * h.z,
              std::fabs(L.c0.z) * h.x + std::fabs(L.c1.z) * h.y + std::fabs(L.c2.z) * h.z};
    return Bounds(L.point(world.center), e * 2.0f);
}

bool MeshCollider::contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const {
    const MeshTree* t = tree();
    if (!t) return false;
    const Affine& W = toWorld();
    const Affine& L = toLocal();
    Bounds box = Bounds::MinMax(Vector3::Min(a, b), Vector3::Max(a, b));
    // The box has to reach r + margin beyond the segment on each side, or triangles in range would
    // be missed.
    box.Expand(2 * (r + margin));
    Bounds local = worldBoxToLocal(box);
    thread_local std::vector<int> slots;
    // The buffer is reused between calls and query() only appends.
    slots.clear();
    t->query(local.min(), local.max(), slots);
    float best = Mathf::Infinity;
    Vector3 bestSeg, bestTri, la, lb, lc;
    int bestSlot = -1;
    for (int s : slots) {
        Vector3 A, B, C;
        t->corners(s, A, B, C);
        // Measured in world space because under uneven scale the nearest triangle in local space
        // need not be the nearest in the world.
        Vector3 wa = W.point(A), wb = W.point(B), wc = W.point(C);
        Vector3 onSeg, onTri;
        float d2 = Geometry::ClosestPointsSegmentTriangle(a, b, wa, wb, wc, onSeg, onTri);
        // At a shared edge the faces are equally near; the most upward one wins, so a step's top
        // counts as ground rather than its side as a wall.
        const float tie = bestSlot < 0 ? 0.0f : 1e-5f * (best + 1e-4f);
        bool nearer = bestSlot < 0 || d2 < best - tie;
        if (!nearer && d2 <= best + tie) {
            Vector3 fn = Vector3::Cross(wb - wa, wc - wa).normalized();
            Vector3 bn = Vector3::Cross(W.point(lb) - W.point(la), W.point(lc) - W.point(la)).normalized();
            float side = Vector3::Dot(onSeg - onTri, fn), bside = Vector3::Dot(bestSeg - bestTri, bn);
            // Both faces count from either side, so each normal is turned toward the segment
            // before their upward parts are compared.
            if (side < 0) fn = -fn;
            if (bside < 0) bn = -bn;
            nearer = fn.y > bn.y + 1e-6f;
        }
        if (nearer) {
            best = d2;
            bestSeg = onSeg;
            bestTri = onTri;
            bestSlot = s;
            la = A;
            lb = B;
            lc = C;
        }
    }
    if (bestSlot < 0) return false;
    float dist = std::sqrt(best);
    if (dist > r + margin) return false;
    out.point = bestTri;
    out.distance = dist;
    // Normals go through the transposed inverse map to stay perpendicular under uneven scale. With
    // scale (2, 1, 1), the local normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    Vector3 face = L.transposedVector(Vector3::Cross(lb - la, lc - la)).normalized();
    float sideOfFace = Vector3::Dot(bestSeg - bestTri, face);
    if (sideOfFace < 0 || (sideOfFace == 0 && Vector3::Dot((a + b) * 0.5f - bestTri, face) < 0)) face = -face;
    out.surfaceNormal = face;
    if (dist > 1e-6f) {
        out.normal = (bestSeg - bestTri) / dist;
        out.depth = r - dist;
    } else {
        // The segment crosses the face: leave on the side of the segment's middle.
        Vector3 n = L.transposedVector(Vector3::Cross(lb - la, lc - la)).normalized();
        if (Vector3::Dot((a + b) * 0.5f - bestTri, n) < 0) n = -n;
        // Depth must also bring out the end that lies behind the face. For a floor at y = 0, ends
        // at y = -0.3 and 0.7 and r = 0.5, the middle is above, behind is 0.3 and depth 0.8, which
        // lifts the lower end to exactly r.
        float behind =
            std::fmax(0.0f, std::fmax(-Vector3::Dot(a - bestTri, n), -Vector3::Dot(b - bestTri, n)));
        out.normal = out.surfaceNormal = n;
        out.depth = r + behind;
    }
    return true;
}

bool MeshCollider::raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const MeshTree* t = tree();
    if (!t) return false;
    // On an object scaled by 2 a unit world direction is 0.5 long here, so t = 4 covers 2 local
    // units but 4 world units.
    const Affine& L = toLocal();
    // The local direction is not unit length, so the ray parameter stays the world distance.
    Vector3 o = L.point(ray.origin), d = L.vector(ray.direction);
    MeshTree::RayHit h;
    if (!t->raycast(o, d, maxDistance, convex, h)) return false;
    hit.distance = h.t;
    hit.point = ray.GetPoint(h.t);
    Vector3 A, B, C;
    t->corners(h.slot, A, B, C);
    Vector3 n = L.transposedVector(Vector3::Cross(B - A, C - A)).normalized();
    if (Vector3::Dot(n, ray.direction) > 0) n = -n;  // convex colliders: the face seen from behind
    hit.normal = n;
    hit.triangleIndex = h.triangle;
    // Weights in corner order a, b, c: u = 0.2 and v = 0.3 give (0.5, 0.2, 0.3).
    hit.barycentricCoordinate = {1 - h.u - h.v, h.u, h.v};
    return true;
}

Bounds MeshCollider::shapeBounds() const {
    const Outline& o = outline();
    uint64_t pose = poseGeneration();
    // Both keys are needed: the stamp covers mesh changes, the generation covers movement of the
    // object.
    if (o.stamp == boundsOutline_ && pose == boundsPose_) return worldBounds_;
    const Affine& m = toWorld();
    // With no kept triangle the box shrinks to the object's origin.
    if (!o.any) return Bounds(m.t, Vector3{});
    Bounds lb = o.local;
    Vector3 h = lb.extents;
    Vector3 e{std::fabs(m.c0.x) * h.x + std::fabs(m.c1.x) * h.y + std::fabs(m.c2.x) * h.z,
              std::fabs(m.c0.y) * h.x + std::fabs(m.c1.y) * h.y + std::fabs(m.c2.y) * h.z,
              std::fabs(m.c0.z) * h.x + std::fabs(m.c1.z) * h.y + std::fabs(m.c2.z) * h.z};
    worldBounds_ = Bounds(m.point(lb.center), e * 2.0f);
    boundsOutline_ = o.stamp;
    boundsPose_ = pose;
    return worldBounds_;
}

// The mesh is treated as a surface, even when convex: a point inside it gets the nearest face
// point, not itself.
Vector3 MeshCollider::closestPointShape(Vector3 p) const {
    const MeshTree* t = tree();
    if (!t) return p;
    Bounds wb = shapeBounds();
    // No face is nearer than the box, so the search starts at that distance. The small addition
    // keeps reach above zero for p inside the box, where doubling would otherwise do nothing.
    float reach = std::sqrt((wb.ClosestPoint(p) - p).sqrMagnitude()) + 1e-3f;
    Contact c;
    // Grow the search until a face is in reach; then the nearest face lies within that distance.
    for (int i = 0; i < 64; ++i, reach *= 2) {
        if (contact(p, p, 0, reach, c)) return c.point;
        // Beyond this distance the whole box was already in reach, so a larger search finds
        // nothing new.
        if (reach > 2 * wb.extents.magnitude() + (wb.center - p).magnitude()) break;
    }
    return p;
}
