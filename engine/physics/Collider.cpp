/*
 * Does the part of a collider's queries that is the same for all shapes, and passes the rest to
 * the virtual shape functions. The constructor and destructor keep the physics world's list in
 * step with the object's lifetime. World and local maps come from one cached pose, refreshed on
 * demand by the const accessors. The static capsule helpers work on world-space segments handed in
 * by the shapes, and the RaycastHit accessors at the end resolve a hit to its objects.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() {
    PhysicsWorld::instance().addCollider(this);
}

Collider::~Collider() {
    PhysicsWorld::instance().removeCollider(this);
}

bool Collider::participates() const {
    const GameObject* g = gameObject();
    return enabled && g && g->activeInHierarchy();
}

void Collider::refreshPose() const {
    const Transform* t = transform();
    if (chain_.unchanged(t)) return;
    // The new generation tells shapes that values they derived from the old pose are stale.
    ++poseGeneration_;
    chain_.remember(t);
    world_ = Affine::Of(t);
    local_ = world_.inverse();
}

const Affine& Collider::toWorld() const {
    refreshPose();
    return world_;
}

const Affine& Collider::toLocal() const {
    refreshPose();
    return local_;
}

float Collider::maxScale() const {
    const Affine& m = toWorld();
    return std::max(m.c0.magnitude(), std::max(m.c1.magnitude(), m.c2.magnitude()));
}

Bounds Collider::bounds() const {
    if (!transform()) return Bounds();
    return shapeBounds();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::Raycast(const Ray& in, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!participates() || !(maxDistance >= 0)) return false;
    Ray ray;
    ray.origin = in.origin;
    ray.direction = in.direction.normalized();
    if (ray.direction.sqrMagnitude() < 0.5f) return false;  // a zero direction
    float entry;
    // The box test comes first because the shape test may be costly; a mesh builds its tree there.
    if (!shapeBounds().IntersectRay(ray, entry) || entry > maxDistance) return false;
    // Filled apart from `hit`, which stays untouched on a miss.
    RaycastHit h;
    if (!raycastShape(ray, maxDistance, h) || h.distance > maxDistance) return false;
    h.collider = ObjectRef<Collider>(const_cast<Collider*>(this));
    hit = h;
    return true;
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    if (!transform()) return p;
    return closestPointShape(p);
}

bool Collider::capsuleContact(Vector3 p0, Vector3 p1, float R, Vector3 a, Vector3 b, float r, float margin,
                              Contact& out) {
    Vector3 onAxis, onSeg;
    float d2 = Geometry::ClosestPointsSegments(p0, p1, a, b, onAxis, onSeg);
    float dist = std::sqrt(d2);
    // With R = 0.5, r = 0.5 and dist = 0.9, sep is 0.4 and depth 0.1. A segment inside the capsule
    // makes sep negative: distance is then 0 and depth exceeds r.
    float sep = dist - R;
    if (sep > r + margin) return false;
    // Crossing axes give no direction to divide out, so up is used.
    Vector3 n = dist > 1e-6f ? (onSeg - onAxis) / dist : Vector3::up();
    out.normal = out.surfaceNormal = n;
    out.point = onAxis + n * R;
    out.distance = std::fmax(sep, 0.0f);
    out.depth = r - sep;
    return true;
}

bool Collider::capsuleRaycast(Vector3 p0, Vector3 p1, float R, const Ray& ray, float maxDistance,
                              RaycastHit& hit) {
    float t;
    Vector3 n;
    if (!Geometry::RayCapsule(ray.origin, ray.direction, p0, p1, R, t, n) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    return true;
}

Vector3 Collider::capsuleClosestPoint(Vector3 p0, Vector3 p1, float R, Vector3 p) {
    Vector3 s = Geometry::ClosestPointOnSegment(p0, p1, p);
    Vector3 d = p - s;
    // Also catches p on the axis, so d is never zero below.
    if (d.sqrMagnitude() <= R * R) return p;
    return s + d.normalized() * R;
}

// ---------------------------------------------------------------- RaycastHit / Collision

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    if (!c) return nullptr;
    if (Rigidbody* rb = c->attachedRigidbody()) return rb->transform();
    return c->transform();
}

// The collider's own object, which can be a child of the one transform() leads to.
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}
