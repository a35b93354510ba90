/*
 * Answers contact, ray, bounds and closest-point queries for a sphere in world space. Centre and
 * radius come from the object's transform through worldCenter and worldRadius. shapeBounds alone
 * keeps its result, until the pose, radius or centre changes.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

bool SphereCollider::contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const {
    Vector3 c = worldCenter();
    float R = worldRadius();
    Vector3 s = Geometry::ClosestPointOnSegment(a, b, c);
    Vector3 d = s - c;
    float dist = d.magnitude();
    // Gap from the sphere's surface to the segment, negative once the nearest point is inside.
    // With R 0.5, r 0.3 and dist 0.7, sep is 0.2 and depth 0.1; a hit within the margin but not
    // touching has a negative depth.
    float sep = dist - R;
    if (sep > r + margin) return false;
    // A segment through the centre gives no direction to divide out, so up stands in.
    Vector3 n = dist > 1e-6f ? d / dist : Vector3::up();
    out.normal = out.surfaceNormal = n;
    out.point = c + n * R;
    out.distance = std::fmax(sep, 0.0f);
    out.depth = r - sep;
    return true;
}

bool SphereCollider::raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 c = worldCenter();
    float t;
    if (!Geometry::RaySphere(ray.origin, ray.direction, c, worldRadius(), t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).normalized();
    return true;
}

Bounds SphereCollider::shapeBounds() const {
    const uint64_t pose = poseGeneration();
    if (pose == boundsPose_ && radius == boundsRadius_ && exactly(center, boundsCenter_)) return bounds_;
    float R = worldRadius();
    bounds_ = Bounds(worldCenter(), Vector3{R, R, R} * 2.0f);
    boundsPose_ = pose;
    boundsRadius_ = radius;
    boundsCenter_ = center;
    return bounds_;
}

Vector3 SphereCollider::closestPointShape(Vector3 p) const {
    Vector3 c = worldCenter();
    float R = worldRadius();
    Vector3 d = p - c;
    if (d.sqrMagnitude() <= R * R) return p;
    return c + d.normalized() * R;
}
