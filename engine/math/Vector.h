/*
 * Small value types for 2D, 3D and 4D float math, passed by copy and computed inline except for
 * ToString. A 2D point turns into a 3D one implicitly with z 0, while the way back must be asked
 * for because it drops z. Normalising, projecting and measuring angles test for near-zero lengths
 * before they divide, but plain division by a scalar does not. The collision code builds on the
 * dot products, component-wise Min and Max, and indexed access found here.
 */
#pragma once
// Single-precision vectors. Normalising a vector of length 1e-5 or less gives zero; two vectors are
// equal when their squared distance is below 1e-10 (line strips rely on both).
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // The strict comparison also sends a NaN length to the zero vector, so the result is not a
        // NaN direction.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamped, so t outside [0, 1] stops at a or b.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    // No zero check: dividing by 0 gives infinities or NaN, so callers test the length first.
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Not transitive: x values 0 and 0.9e-5 are equal, so are 0.9e-5 and 1.8e-5, but 0 and 1.8e-5
    // are not. A vector holding a NaN is unequal even to itself. Avoid it as a hash or sort key,
    // or to detect tiny changes.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    void Normalize() { *this = normalized(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: right() x up() gives forward(), and swapping them
    // gives back().
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The zero test matters for a negative maxDelta, where m <= maxDelta fails at m 0 and the
        // division below would give NaN. From the origin towards (10, 0, 0) with maxDelta 3 the
        // result is (3, 0, 0); a last short step lands exactly on target.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(Vector3 v, Vector3 n) {
        float d = Dot(n, n);
        // Dividing by the squared length means n need not be a unit vector: v (3, 4, 0) on n (0,
        // 2, 0) gives 8 / 4 = 2, so (0, 4, 0). A near-zero n gives zero, which makes
        // ProjectOnPlane return v unchanged.
        return d < 1e-15f ? Vector3{} : n * (Dot(v, n) / d);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN,
        // hence the clamp. The angle is unsigned, from 0 to 180 degrees.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // As std::fmin / std::fmax (a NaN gives the other value; of two zeros, the second), but inline:
    // bounds of every mesh are grown with them.
    static float MinOf(float a, float b) { return a != a ? b : (b != b ? a : (a < b ? a : b)); }
    static float MaxOf(float a, float b) { return a != a ? b : (b != b ? a : (a > b ? a : b)); }
    // Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
    // 0).
    static Vector3 Min(Vector3 a, Vector3 b) { return {MinOf(a.x, b.x), MinOf(a.y, b.y), MinOf(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {MaxOf(a.x, b.x), MaxOf(a.y, b.y), MaxOf(a.z, b.z)}; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    // There is no range check: an index other than 0 or 1 reaches z. The reference lets loops over
    // the axes write components.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    explicit operator Vector2() const { return {x, y}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

std::string ToString(Vector3 v);
