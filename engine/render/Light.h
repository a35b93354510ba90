/*
 * Holds the settings of a light source as plain data; a new light is a white point light without
 * shadows.
 */
#pragma once
// A light source. Directional lights shine along their transform's forward.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    // -1 has all bits set, so the default mask leaves nothing out.
    int cullingMask = -1;
};
