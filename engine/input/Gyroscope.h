#pragma once
// The device gyroscope as the input sees it; the window or a test sets the attitude.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

struct Gyroscope {
    bool enabled = false;
    Quaternion attitude = Quaternion::identity();
    Vector3 rotationRate;
    Vector3 gravity{0, -1, 0};
    Vector3 userAcceleration;
};
