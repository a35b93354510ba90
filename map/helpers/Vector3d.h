/*
 * Carries 3D arithmetic in doubles, so that large map coordinates keep their precision until a
 * result is handed to the engine. A Vector2d converts in implicitly, which lets 2D results flow
 * straight into 3D expressions, while the way out to Vector3 has to be written as a cast. Angle
 * and ClampMagnitude work through normalized() and share its cut-off for very short vectors.
 */
#pragma once
// Double-precision 3D value; converts to the engine's single-precision vector only explicitly.
#include <cmath>

#include "engine/math/Vector.h"
#include "map/helpers/SingleRounding.h"
#include "map/helpers/Vector2d.h"

namespace Kartovel::Helpers::VectorD {
struct Vector3d {
    // A float here, widened to double when normalized() compares against it.
    static constexpr float kEpsilon = 1e-05f;

    double x = 0;
    double y = 0;
    double z = 0;

    constexpr Vector3d() = default;
    constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // A 2D value lies in the x/y plane.
    constexpr Vector3d(Vector2d v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3d zero() { return {0, 0, 0}; }

    // Do differences of large coordinates in double before converting: around 8,000,000
    // neighbouring single-precision values are 0.5 apart, so finer detail is lost.
    explicit operator Vector3() const { return {ToSingle(x), ToSingle(y), ToSingle(z)}; }

    // Index 0 is x and 1 is y; any other index falls through to z without a check.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    double magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    double sqrMagnitude() const { return x * x + y * y + z * z; }
    // At or below kEpsilon the result is the zero vector, so callers get no division by zero but
    // cannot count on length 1.
    Vector3d normalized() const {
        const double m = magnitude();
        return m > kEpsilon ? Vector3d{x / m, y / m, z / m} : Vector3d{};
    }

    static double Dot(Vector3d a, Vector3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
    // them gives (0, 0, -1).
    static Vector3d Cross(Vector3d a, Vector3d b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static double Distance(Vector3d a, Vector3d b) { return (a - b).magnitude(); }
    // Unsigned angle in degrees.
    static double Angle(Vector3d from, Vector3d to) {
        // Clamped because rounding may leave the dot slightly outside -1..1, for which acos yields
        // NaN. If either vector normalizes to zero, the dot is 0 and the result is 90 degrees.
        const double c = Dot(from.normalized(), to.normalized());
        return std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c)) * 57.29578;
    }
    static Vector3d Lerp(Vector3d a, Vector3d b, double t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3d ClampMagnitude(Vector3d v, double maxLength) {
        // The squared test needs no root, and a vector within the limit comes back unchanged
        // rather than rescaled, so it picks up no rounding.
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector3d Min(Vector3d a, Vector3d b) {
        // fmin works per component, so the result may be neither input: (1, 5, 0) and (2, 3, 0)
        // give (1, 3, 0). Where one component is NaN, the other vector's number wins.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3d Max(Vector3d a, Vector3d b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }

    constexpr Vector3d operator+(Vector3d o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3d operator-(Vector3d o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3d operator-() const { return {-x, -y, -z}; }
    constexpr Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(Vector3d o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(Vector3d o) const { return !(*this == o); }
};
inline constexpr Vector3d operator*(double s, Vector3d v) {
    return v * s;
}
}  // namespace Kartovel::Helpers::VectorD
