#pragma once
// A collider made of a mesh's triangles, in the object's local space.
//
// Rays hit only the front of a face (its normal is Cross(b - a, c - a) of the triangle's corners,
// which is the side the mesh is drawn from); a ray from behind passes through. A convex collider
// is hit from both sides of its faces: the mesh stands for its own hull (no hull is computed).
// Rigid bodies and character controllers collide with both sides of every face.
//
// Without a mesh of its own the collider takes the object's MeshFilter mesh when it first needs one.
// The triangles are read when the collider first needs them after `sharedMesh` changed (another
// mesh, a new Mesh::version(), or a different vertex or triangle count); lists edited directly
// without MarkChanged() are read again after Refresh(). Colliders of the same mesh content share
// one tree, which is built when a query first reaches the triangles.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshTree.h"

class Mesh;

class MeshCollider : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    // Reads the mesh again (after its vertices or triangles were edited in place).
    void Refresh();
    // The tree of the current mesh; null without a mesh or triangles.
    const MeshTree* tree() const;

    bool contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const override;

  protected:
    bool raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds shapeBounds() const override;
    Vector3 closestPointShape(Vector3 p) const override;

  private:
    Bounds worldBoxToLocal(const Bounds& world) const;
    const Mesh* mesh() const;
    // The box of the triangles the tree would keep, found without building it: most colliders are
    // only ever passed over by their box, and a big mesh's tree costs far more than one look.
    struct Outline {
        const Mesh* mesh = nullptr;
        uint64_t version = 0;
        size_t vertices = 0, triangles = 0;
        bool any = false;  // some triangle is kept
        Bounds local;
        uint64_t stamp = 0;  // a new number each time it is made
    };
    const Outline& outline() const;
    mutable Outline outline_;
    mutable std::shared_ptr<const MeshTree> tree_;
    mutable const Mesh* cookedMesh_ = nullptr;
    mutable size_t cookedVertices_ = 0, cookedTriangles_ = 0;
    mutable uint64_t cookedVersion_ = 0;
    mutable bool tookFilterMesh_ = false;
    mutable Bounds worldBounds_;
    mutable uint64_t boundsPose_ = 0;
    mutable uint64_t boundsOutline_ = 0;  // stamp of the outline the world box was made from
};
