/*
 * Reduces the capsule to a world segment and radius, from which the base class helpers answer
 * contact, ray and closest-point queries. Each query calls worldCapsule anew, so it follows the
 * current pose.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

void CapsuleCollider::worldCapsule(Vector3& p0, Vector3& p1, float& R) const {
    const Affine& m = toWorld();
    const Vector3 cols[3] = {m.c0, m.c1, m.c2};
    // An out-of-range direction is clamped to a valid column index.
    int axis = std::clamp(direction, 0, 2);
    float along = cols[axis].magnitude();
    float across = std::max(cols[(axis + 1) % 3].magnitude(), cols[(axis + 2) % 3].magnitude());
    R = std::fabs(radius) * across;
    // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half segment of
    // 0.5. A height below twice the radius gives 0, a sphere.
    float half = std::max(0.0f, std::fabs(height) * 0.5f * along - R);
    Vector3 dir = along > 1e-12f ? cols[axis] / along : Vector3::up();
    Vector3 c = m.point(center);
    p0 = c - dir * half;
    p1 = c + dir * half;
}

bool CapsuleCollider::contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(p0, p1, R);
    return capsuleContact(p0, p1, R, a, b, r, margin, out);
}

bool CapsuleCollider::raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(p0, p1, R);
    return capsuleRaycast(p0, p1, R, ray, maxDistance, hit);
}

Bounds CapsuleCollider::shapeBounds() const {
    Vector3 p0, p1;
    float R;
    worldCapsule(p0, p1, R);
    Bounds b = Bounds::MinMax(Vector3::Min(p0, p1), Vector3::Max(p0, p1));
    // Expand adds half its amount to each side, so 2 * R grows the box by R.
    b.Expand(2 * R);
    return b;
}

Vector3 CapsuleCollider::closestPointShape(Vector3 p) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(p0, p1, R);
    return capsuleClosestPoint(p0, p1, R, p);
}
