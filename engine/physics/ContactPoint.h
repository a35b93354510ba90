#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class Collider;

// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // from the other collider toward this one
    float separation = 0;  // negative: how deep they overlapped
    ObjectRef<Collider> thisCollider;
    ObjectRef<Collider> otherCollider;
};
