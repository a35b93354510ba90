#pragma once
// Base of the colliders. A collider takes part in queries and the simulation while it is enabled
// and its object is active in the hierarchy; a destroyed one stays until the end of the frame, as
// its object does.
//
// Triggers are found by raycasts (unless a query says otherwise, see Physics.h) but never block
// rigid bodies or character controllers; they report OnTriggerEnter/OnTriggerExit instead.

#include "engine/core/Component.h"
#include "engine/core/PoseWatch.h"
#include "engine/math/Ray.h"
#include "engine/physics/Affine.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicMaterial.h"

class Rigidbody;
struct RaycastHit;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool enabled = true;
    bool isTrigger = false;
    PhysicMaterial material;

    Bounds bounds() const;                 // world-space box around the shape
    Rigidbody* attachedRigidbody() const;  // the nearest rigid body on this object or above it
    // This collider alone, whatever its layer; false while it does not take part.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The point of the shape nearest p (p itself when inside a solid shape).
    Vector3 ClosestPoint(Vector3 p) const;

    // ---- engine side
    bool participates() const;
    // Local-to-world map of this collider's transform and its inverse, recomputed when the chain changed.
    const Affine& toWorld() const;
    const Affine& toLocal() const;

    // Contact of a swept sphere (segment a-b, radius r; a == b for a sphere) with this shape, world space.
    struct Contact {
        Vector3 point;          // on this shape
        Vector3 normal;         // out of this shape, toward the segment
        Vector3 surfaceNormal;  // of the face the point lies on; at an edge, the most upward one
        float distance;         // from the segment to the shape (0 when the segment crosses it)
        float depth;            // r minus the separation; > 0 when they overlap
    };
    // False when the segment is farther than r + margin from the shape.
    virtual bool contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const = 0;
    virtual bool isController() const { return false; }

    int registrySlot = -1;  // place in the physics world's list

  protected:
    virtual bool raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    virtual Bounds shapeBounds() const = 0;
    virtual Vector3 closestPointShape(Vector3 p) const = 0;
    // Largest axis scale of the world map (for radii of round shapes).
    float maxScale() const;
    // Bit for bit, for caches of shape values (Vector3's == is a tolerance).
    static bool exactly(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    // Shared by the capsule shapes: the capsule is segment p0-p1 with radius R.
    static bool capsuleContact(Vector3 p0, Vector3 p1, float R, Vector3 a, Vector3 b, float r, float margin,
                               Contact& out);
    static bool capsuleRaycast(Vector3 p0, Vector3 p1, float R, const Ray& ray, float maxDistance,
                               RaycastHit& hit);
    static Vector3 capsuleClosestPoint(Vector3 p0, Vector3 p1, float R, Vector3 p);

  private:
    void refreshPose() const;
    mutable PoseWatch chain_;  // the chain world_ was made from
    mutable Affine world_, local_;

  protected:
    // Grows whenever the pose is recomputed, so shapes can cache what they derive from it.
    uint64_t poseGeneration() const {
        refreshPose();
        return poseGeneration_;
    }

  private:
    mutable uint64_t poseGeneration_ = 0;
};
