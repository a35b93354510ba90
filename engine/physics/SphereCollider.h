#pragma once
// A sphere around `center` (local space). Its radius grows with the largest axis scale of the
// object, so a non-uniformly scaled sphere stays a sphere.
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;

    Vector3 worldCenter() const { return toWorld().point(center); }
    float worldRadius() const { return radius * maxScale(); }

    bool contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const override;

  protected:
    bool raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds shapeBounds() const override;
    Vector3 closestPointShape(Vector3 p) const override;

  private:
    // The world box, kept while the pose, radius and centre stay.
    mutable Bounds bounds_;
    mutable uint64_t boundsPose_ = 0;
    mutable float boundsRadius_ = 0;
    mutable Vector3 boundsCenter_;
};
