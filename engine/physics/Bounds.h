#pragma once
// An axis-aligned box given by its centre and half size, as the engine's bounds.
#include "engine/math/Ray.h"

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size; never negative

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(Vector3 mn, Vector3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) { *this = MinMax(mn, mx); }

    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    // The distance along the ray to the box (0 when the origin is inside); false when missed.
    bool IntersectRay(const Ray& ray, float& distance) const;
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& b);
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    Vector3 ClosestPoint(Vector3 p) const;
};
