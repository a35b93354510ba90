#pragma once
// What a raycast found. The collider reference reads null once the collider is destroyed.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // of the surface at the point, facing the ray's side for solids and front faces
    float distance = 0;
    ObjectRef<Collider> collider;
    int triangleIndex = -1;  // mesh colliders: the hit triangle (index into the triangle list / 3)
    Vector3 barycentricCoordinate;

    // The hit collider's rigid body's transform when it has one, else the collider's own.
    Transform* transform() const;
    GameObject* gameObject() const;  // the hit collider's object
    Rigidbody* rigidbody() const;
};
