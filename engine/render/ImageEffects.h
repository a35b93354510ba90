#pragma once
// Post-processing switches on a camera. Each is drawn only while enabled on an active object.
#include "engine/core/Component.h"

class Bloom : public Behaviour {
public:
    float intensity = 0.5f;
    float threshold = 0.5f;
};

// Screen-space ambient occlusion.
class AmbientOcclusion : public Behaviour {
public:
    float intensity = 1;
    float radius = 0.3f;
};

class DepthOfField : public Behaviour {
public:
    float focalDistance = 10;
    float aperture = 0.5f;
};
