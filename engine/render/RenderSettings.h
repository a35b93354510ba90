/*
 * Global drawing settings, read by the scene renderer at the start of each camera pass.
 */
#pragma once
// Scene-wide drawing settings: the sky, fog and ambient light. Reset() restores the defaults (a new
// scene's values).
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline std::shared_ptr<Material> skybox;
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    // The start and end distances matter in Linear mode alone, the density in the two exponential
    // modes.
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    static inline float ambientIntensity = 1;

    // Repeats the initial values above, so a default changed in one place must be changed in the
    // other. Dropping the skybox releases this reference to its material.
    static void Reset() {
        skybox.reset();
        fog = false;
        fogColor = {0.5f, 0.5f, 0.5f, 1};
        fogMode = FogMode::ExponentialSquared;
        fogDensity = 0.01f;
        fogStartDistance = 0;
        fogEndDistance = 300;
        ambientLight = {0.212f, 0.227f, 0.259f, 1};
        ambientIntensity = 1;
    }
};
