#pragma once
// A capsule along one local axis (`direction`: 0 x, 1 y, 2 z) around `center`. The height scales
// with that axis, the radius with the larger of the other two.
#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    // The world segment between the centres of the two caps and the world radius.
    void worldCapsule(Vector3& p0, Vector3& p1, float& R) const;

    bool contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const override;

  protected:
    bool raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds shapeBounds() const override;
    Vector3 closestPointShape(Vector3 p) const override;
};
