/*
 * Gives the map code a plain value type for 2D arithmetic in doubles, with every operation
 * returning a new value except the non-const index operator, which hands out a reference into the
 * vector. Length-dependent helpers build on normalized(), so its treatment of very short vectors
 * carries over into Angle and ClampMagnitude. The equality operator and the std::hash
 * specialization at the end belong together and let the type serve as a key in unordered
 * containers.
 */
#pragma once
// Double-precision 2D value for mercator metres, pixels and tile numbers.
#include <cmath>
#include <cstddef>
#include <functional>

namespace Kartovel::Helpers::VectorD {
struct Vector2d {
    static constexpr double kEpsilon = 1e-05;

    double x = 0;
    double y = 0;

    constexpr Vector2d() = default;
    constexpr Vector2d(double x_, double y_) : x(x_), y(y_) {}

    static constexpr Vector2d zero() { return {0, 0}; }
    static constexpr Vector2d one() { return {1, 1}; }

    // No range check: index 0 is x and every other index, including a negative one, is y.
    double& operator[](int i) { return i == 0 ? x : y; }
    double operator[](int i) const { return i == 0 ? x : y; }

    double magnitude() const { return std::sqrt(x * x + y * y); }
    double sqrMagnitude() const { return x * x + y * y; }
    // (3, 4) has length 5 and gives (0.6, 0.8). A length of kEpsilon or less gives the zero vector
    // instead of dividing by almost nothing.
    Vector2d normalized() const {
        const double m = magnitude();
        return m > kEpsilon ? Vector2d{x / m, y / m} : Vector2d{};
    }

    static double Dot(Vector2d a, Vector2d b) { return a.x * b.x + a.y * b.y; }
    static double Distance(Vector2d a, Vector2d b) { return (a - b).magnitude(); }
    // Unsigned angle in degrees.
    static double Angle(Vector2d from, Vector2d to) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN, hence the clamp. A zero-length argument normalizes to zero, so the dot is 0 and the
        // angle comes out as 90.
        const double c = Dot(from.normalized(), to.normalized());
        return std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c)) * 57.29578;
    }
    static Vector2d Lerp(Vector2d a, Vector2d b, double t) {
        // Holding t in 0..1 rules out extrapolation: from (0, 0) to (10, 20), a t of 1.5 gives
        // (10, 20).
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2d ClampMagnitude(Vector2d v, double maxLength) {
        // Comparing squares saves the square root for vectors already short enough. (3, 4) limited
        // to 2.5: 25 > 6.25, so (0.6, 0.8) * 2.5 = (1.5, 2).
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector2d Min(Vector2d a, Vector2d b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2d Max(Vector2d a, Vector2d b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }

    constexpr Vector2d operator+(Vector2d o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2d operator-(Vector2d o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2d operator-() const { return {-x, -y}; }
    constexpr Vector2d operator*(double s) const { return {x * s, y * s}; }
    constexpr Vector2d operator/(double s) const { return {x / s, y / s}; }

    // Exact, so tile numbers can key a hash map.
    constexpr bool operator==(Vector2d o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vector2d o) const { return !(*this == o); }

    // Shifting the hash of y makes the mix depend on order, so that swapped pairs such as (3, 5)
    // and (5, 3) do not collide by construction. It must stay consistent with operator==: equal
    // vectors need equal hashes.
    std::size_t GetHashCode() const { return std::hash<double>{}(x) ^ (std::hash<double>{}(y) << 2); }
};
inline constexpr Vector2d operator*(double s, Vector2d v) {
    return v * s;
}
}  // namespace Kartovel::Helpers::VectorD

template <>
struct std::hash<Kartovel::Helpers::VectorD::Vector2d> {
    std::size_t operator()(const Kartovel::Helpers::VectorD::Vector2d& v) const { return v.GetHashCode(); }
};
