/*
 * Resolves the other party's transform from the stored references, rigid body first, and returns
 * null when both are gone.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

Transform* Collision::transform() const {
    if (Rigidbody* rb = rigidbody.get()) return rb->transform();
    if (Collider* c = collider.get()) return c->transform();
    return nullptr;
}
