#pragma once
// A body moved by the simulation at the fixed step (see PhysicsWorld.h for how it collides).
//
// Forces are gathered and take effect at the next physics step, as velocity changes:
//   Force           velocity += F * dt / mass
//   Acceleration    velocity += F * dt
//   Impulse         velocity += F / mass
//   VelocityChange  velocity += F
// with dt the fixed step. Torques do the same for the angular velocity with the inertia of a solid
// sphere of the body's contact radius. A kinematic body ignores forces and is moved only through
// its transform; scripts may also move a dynamic body's transform, the simulation goes on from there.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;                // linear damping per second
    float angularDrag = 0.05f;        // angular damping per second
    float maxAngularVelocity = 7.0f;  // radians per second
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    int constraints = RigidbodyConstraintsNone;
    Vector3 velocity;
    Vector3 angularVelocity;  // radians per second, about the world axes

    bool freezeRotation() const { return (constraints & FreezeRotation) == FreezeRotation; }
    void setFreezeRotation(bool v) {
        constraints = v ? (constraints | FreezeRotation) : (constraints & ~FreezeRotation);
    }

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // ---- engine side
    int registrySlot = -1;
    Vector3 pendingAcceleration, pendingVelocityChange;  // applied and cleared at the next step
    Vector3 pendingAngularAcceleration, pendingAngularChange;
    float inertiaRadius = 0.5f;  // set by the simulation from the body's contact sphere
};
