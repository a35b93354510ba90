/*
 * A body registers itself with PhysicsWorld for its lifetime and only collects pushes here;
 * velocities change when the next step consumes and clears the pending sums, so several calls
 * between steps add up.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace {
float safeMass(float m) {
    return std::max(m, 1e-7f);
}
}  // namespace

Rigidbody::Rigidbody() {
    PhysicsWorld::instance().addBody(this);
}

Rigidbody::~Rigidbody() {
    PhysicsWorld::instance().removeBody(this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Force 10 on mass 2 adds acceleration 5, worth 0.1 over a 0.02 s step; as an Impulse
            // it changes velocity by 5 at once.
            pendingAcceleration += force / safeMass(mass);
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange += force / safeMass(mass);
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    float r = std::max(inertiaRadius, 1e-3f);
    // Inertia of a solid sphere: mass 1 and radius 0.5 give 0.1, so torque 1 yields 10. The radius
    // comes from the latest step.
    float inertia = 0.4f * safeMass(mass) * r * r;
    switch (mode) {
        case ForceMode::Force:
            pendingAngularAcceleration += torque / inertia;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularChange += torque / inertia;
            break;
        case ForceMode::VelocityChange:
            pendingAngularChange += torque;
            break;
    }
}
