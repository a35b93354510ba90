/*
 * Answers overlap, ray and nearest-point queries on the box corners, and grows the box by
 * rebuilding it from new corners. Touching counts as overlap, since the comparisons include the
 * faces.
 */
#include "engine/physics/Bounds.h"

#include <cmath>

bool Bounds::Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Clips the interval [t0, t1] against one pair of faces per axis. A box from 2 to 4 straight ahead
// on x leaves [2, 4] and reports 2. Starting t0 at 0 rejects boxes behind the origin, and a miss
// leaves distance unwritten.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 mn = min(), mx = max();
    float t0 = 0, t1 = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to these faces never crosses them, so only its origin decides; dividing
        // by d could give NaN.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d;
        float a = (mn[i] - o) * inv, b = (mx[i] - o) * inv;
        if (a > b) std::swap(a, b);
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return false;
    }
    distance = t0;
    return true;
}

void Bounds::Encapsulate(Vector3 p) {
    SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    return Vector3::Max(min(), Vector3::Min(max(), p));
}
