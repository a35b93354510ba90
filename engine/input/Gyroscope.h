#pragma once
// The device gyroscope as the input sees it: `enabled` is the game's switch, `attitude` the device's
// turn in space (set by the window, a test or an --input script's "gyro" lines).
//
// Whether the device has one is a provider chosen by the setting "gyro.provider": "simulated" (the
// default: a gyroscope that reports whatever attitude it is given) or "none" (no gyroscope: Supported()
// is false and given attitudes are ignored). A test chooses with SetSupported until ResetProvider
// (which the engine's input reset calls).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

struct Gyroscope {
    bool enabled = false;
    Quaternion attitude = Quaternion::identity();
    Vector3 rotationRate;
    Vector3 gravity{0, -1, 0};
    Vector3 userAcceleration;

    static bool Supported();
    static void SetSupported(bool supported);
    static void ResetProvider();
};
