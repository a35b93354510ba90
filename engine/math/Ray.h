/*
 * A half-line whose parameter is a length, because the two-argument constructor makes the
 * direction unit.
 */
#pragma once
#include "engine/math/Vector.h"

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised on construction
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
