#pragma once
// A bounding-volume tree over a mesh's triangles in the mesh's own space. Built once per mesh
// content (MeshCollider shares trees between colliders of the same mesh) and read-only afterwards.
//
// Faces: a triangle (a, b, c) faces the side its normal Cross(b - a, c - a) points to. One-sided
// queries only take rays that meet a face from that side.
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds.h"

class Mesh;

class MeshTree {
  public:
    struct RayHit {
        float t = 0;
        int triangle = -1;   // index into the mesh's triangle list / 3
        float u = 0, v = 0;  // barycentric weights of b and c
        int slot = -1;       // the tree's own slot of that triangle (see corners())
    };

    // Triangles with an index out of range or a non-finite corner are left out.
    explicit MeshTree(const Mesh& mesh);
    // Whether the tree keeps the triangle of these corner indices.
    static bool Keeps(const std::vector<Vector3>& vertices, int i0, int i1, int i2);

    int triangleCount() const { return static_cast<int>(tris_.size()); }
    int skippedTriangles() const { return skipped_; }
    bool empty() const { return tris_.empty(); }
    Bounds bounds() const;  // zero-size at the origin when empty

    // Nearest triangle hit by origin + dir * t with 0 <= t <= maxT (dir need not be unit length).
    bool raycast(Vector3 origin, Vector3 dir, float maxT, bool twoSided, RayHit& hit) const;
    // Slots (0 .. triangleCount()-1) of the triangles whose boxes overlap [mn, mx].
    void query(Vector3 mn, Vector3 mx, std::vector<int>& out) const;
    void corners(int slot, Vector3& a, Vector3& b, Vector3& c) const {
        const Tri& t = tris_[slot];
        a = t.a;
        b = t.b;
        c = t.c;
    }
    int meshTriangle(int slot) const { return tris_[slot].index; }

  private:
    struct Tri {
        Vector3 a, b, c;
        int index;
    };
    struct Node {
        Vector3 mn, mx;
        int first = 0;  // leaf: first slot; inner: index of the right child (the left one follows)
        int count = 0;  // leaf: number of triangles; inner: 0
    };
    int build(int begin, int end, std::vector<int>& order, const std::vector<Vector3>& centroids, int depth);
    template <class F>
    void walkRay(Vector3 origin, Vector3 dir, float& maxT, F&& leaf) const;

    std::vector<Tri> tris_;
    std::vector<Node> nodes_;
    int skipped_ = 0;
};
