#pragma once
// Hooks the physics world into the frame: one simulation step per fixed step.
#include "engine/core/Engine.h"

class PhysicsModule : public EngineModule {
public:
    void fixedStep(float dt) override;
    void reset() override;
};
