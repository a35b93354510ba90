#pragma once
// Surface values of a collider. When two colliders touch, each value is combined by the mode of
// higher priority (Average < Minimum < Multiply < Maximum), as the engine does.
#include <string>

enum class PhysicMaterialCombine { Average, Multiply, Minimum, Maximum };

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  // 0: no bounce, 1: no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};
