#pragma once
// Passed to OnCollisionEnter/OnCollisionExit; describes the other object from the receiver's side.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    ObjectRef<GameObject> gameObject;  // the other collider's object
    ObjectRef<Collider> collider;      // the other collider
    ObjectRef<Rigidbody> rigidbody;    // the other collider's rigid body, when it has one
    Vector3 point;                     // first contact point
    Vector3 normal;                    // from the other object toward the receiver
    Vector3 relativeVelocity;          // other's velocity minus the receiver's, at the moment of impact
    std::vector<ContactPoint> contacts;

    Transform* transform() const;  // the other's rigid body's transform when it has one, else its collider's
};
