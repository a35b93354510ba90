#pragma once
// Hooks the physics world into the frame (one simulation step per fixed step) and gives built-in
// primitives their colliders.
#include "engine/core/Engine.h"

class PhysicsModule : public EngineModule {
  public:
    PhysicsModule();
    void fixedStep(float dt) override;
    void reset() override;
};
