#include "engine/physics/PhysicsModule.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

void PhysicsModule::fixedStep(float dt) { PhysicsWorld::instance().step(dt); }

void PhysicsModule::reset() {
    PhysicsWorld::instance().reset();
    Physics::ResetSettings();
}
