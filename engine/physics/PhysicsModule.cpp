/*
 * Connects the physics code to the engine: construction installs the hook that picks a collider
 * for each primitive type, and the two overrides pass stepping and resetting on to the
 * PhysicsWorld singleton.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"

PhysicsModule::PhysicsModule() {
    // The lambda captures nothing, so the hook does not depend on this module staying alive.
    Primitives::addCollider = [](GameObject& go, PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Sphere:
                go.AddComponent<SphereCollider>();
                break;
            case PrimitiveType::Capsule:
            // A cylinder shares the capsule, so its collider has rounded ends.
            case PrimitiveType::Cylinder:
                go.AddComponent<CapsuleCollider>();
                break;
            case PrimitiveType::Cube:
                go.AddComponent<BoxCollider>();
                break;
            case PrimitiveType::Plane:
            case PrimitiveType::Quad:
                go.AddComponent<MeshCollider>();
                break;  // takes the filter's mesh
        }
    };
}

void PhysicsModule::fixedStep(float dt) {
    PhysicsWorld::instance().step(dt);
}

void PhysicsModule::reset() {
    PhysicsWorld::instance().reset();
    // The settings are static, so changed values would otherwise carry over into the next run.
    Physics::ResetSettings();
}
