#pragma once
// A box of `size` around `center`, both in the object's local space (it turns and scales with it).
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    bool contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const override;

  protected:
    bool raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds shapeBounds() const override;
    Vector3 closestPointShape(Vector3 p) const override;

  private:
    // The box in world space as a centre, three unit axes and half sizes along them.
    void frame(Vector3& c, Vector3 axes[3], Vector3& half) const;

    // The world box, kept while the pose, size and centre stay.
    mutable Bounds bounds_;
    mutable uint64_t boundsPose_ = 0;
    mutable Vector3 boundsSize_, boundsCenter_;
};
