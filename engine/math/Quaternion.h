/*
 * Composes, compares and applies rotations. The constructors store what they are given without
 * rescaling it, yet the inverse and the comparison count on unit length, so callers must keep
 * values normalised.
 */
#pragma once
// Rotations as unit quaternions; Euler angles in degrees applied z, then x, then y (the engine's order).
#include "engine/math/Vector.h"

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The conjugate, which equals the inverse only at unit length, as nothing is divided by the
    // squared length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Angle(Quaternion a, Quaternion b);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quaternion normalized() const;
    Vector3 eulerAngles() const;  // each in [0, 360)
    // In a * b, b turns a vector first and a second, so swapping the operands generally gives
    // another rotation.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // The sign counts: q and -q turn vectors alike, but their dot product is -1, so they compare
    // as different.
    bool operator==(Quaternion o) const { return Dot(*this, o) > 0.999999f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
};
