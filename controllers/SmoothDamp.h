#pragma once
// Critically damped easing of a camera rig toward a moving target, shared by the scene controllers.
#include "engine/math/Vector.h"

class SmoothDamp {
  public:
    // One step toward `target`; never overshoots it. `velocity` carries the state between steps.
    static Vector3 Step(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt);
    // The same along one axis.
    static float Step(float current, float target, float& velocity, float smoothTime, float dt);
};
