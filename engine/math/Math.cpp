/*
 * Builds, blends and takes apart rotations held as quaternions. Degenerate input, such as a zero
 * axis or a zero direction, falls back to the identity. Interpolation and angle measurement treat
 * q and -q as the same rotation, and RotateTowards() builds on both.
 */
#include <cmath>
#include <cstdio>

#include "engine/math/Quaternion.h"

std::string ToString(Vector3 v) {
    char buf[96];
    // Very large components are cut off at the buffer's end.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Rotation about z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(ex, {1, 0, 0});
    Quaternion qy = AngleAxis(ey, {0, 1, 0});
    Quaternion qz = AngleAxis(ez, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    // Half the angle, because rotating a vector applies the quaternion twice. 90 degrees about y
    // gives y = w = 0.7071.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// Expects a unit quaternion; it is not normalized here.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    // Up is only a hint: it fixes the right axis, and the true up is then recomputed perpendicular
    // to both. A zero up also ends in the fallback below.
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Looking straight along up: any right vector perpendicular to f.
        r = Vector3::Cross(Vector3{1, 0, 0}, f).normalized();
        if (r.sqrMagnitude() == 0) r = Vector3::Cross(Vector3{0, 0, 1}, f).normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component that is well away from zero, because s, four times that
    // component, divides the others. For the identity the trace is 3, so s = 4 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Negating one end takes the shorter way round.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to parallel, sin(th) nears zero and the division below loses precision; a straight
    // blend is nearly the same there.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The cap keeps rounding from pushing acos out of its domain.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle. Angles below about 0.16 degrees count as 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    // 90 degrees apart with a limit of 30 gives t = 1/3. A negative limit is clamped to 0 by
    // Slerp() and stays at from.
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    Quaternion q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // With x at 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
    // is set to 0 and y takes the whole turn.
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0.
        if (a >= 360.0f) a -= 360.0f;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}
