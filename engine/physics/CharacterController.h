#pragma once
// An upright capsule moved by Move(): it stops at colliders and slides along them, climbs steps up
// to `stepOffset` and slopes up to `slopeLimit` degrees (steeper ground acts as a wall), and goes
// through triggers (they report OnTriggerEnter at the next physics step). It is a collider too:
// rays and rigid bodies meet its capsule. Setting the transform's position teleports it.
//
// The capsule stands on the transform's position plus `center` (scaled, never turned): `height`
// scales with the object's y scale, `radius` with the larger of its x and z scales.
#include "engine/physics/Collider.h"

enum CollisionFlags : int {
    CollisionFlagsNone = 0,
    CollisionFlagsSides = 1,
    CollisionFlagsAbove = 2,
    CollisionFlagsBelow = 4
};

class CharacterController : public Collider {
  public:
    CharacterController();
    ~CharacterController() override;

    float height = 2.0f;
    float radius = 0.5f;
    Vector3 center;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;         // kept for scene data; contacts are resolved to touching
    float minMoveDistance = 0.001f;  // shorter moves are dropped

    // Moves by `motion` (world units) and reports which sides touched something.
    CollisionFlags Move(Vector3 motion);
    bool isGrounded() const { return (flags_ & CollisionFlagsBelow) != 0; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last Move's actual displacement divided by the frame time.
    Vector3 velocity() const { return velocity_; }

    void worldCapsule(Vector3 position, Vector3& p0, Vector3& p1, float& R) const;
    bool contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const override;
    bool isController() const override { return true; }

  protected:
    bool raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds shapeBounds() const override;
    Vector3 closestPointShape(Vector3 p) const override;

  private:
    void sweep(Vector3& pos, Vector3 motion, const std::vector<Collider*>& others, int& flags) const;
    void resolve(Vector3& pos, const std::vector<Collider*>& others, int& flags) const;
    CollisionFlags flags_ = CollisionFlagsNone;
    Vector3 velocity_;
};
