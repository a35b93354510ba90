/*
 * Answers ray queries by asking each collider in turn. The ray is checked and brought to unit
 * length once, colliders are filtered by trigger setting and layer, and each one left runs its own
 * Raycast. The nearest-hit query shortens its reach with every hit, while RaycastAll gathers all
 * hits and sorts them. The other overloads only forward to these two.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// A ray with a finite origin and a direction that can be made unit length; false otherwise.
bool usable(const Ray& in, float maxDistance, Ray& out) {
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Written as a negation so that a NaN distance fails too; zero and infinity pass.
    if (!finite(in.origin) || !finite(in.direction) || !(maxDistance >= 0)) return false;
    out.origin = in.origin;
    out.direction = in.direction.normalized();
    // A unit vector has a squared length near 1, so 0.5 tells it from a zero result with ample
    // room for rounding.
    return out.direction.sqrMagnitude() > 0.5f;
}

bool wanted(const Collider* c, int layerMask, QueryTriggerInteraction triggers) {
    if (c->isTrigger) {
        bool hit = triggers == QueryTriggerInteraction::UseGlobal
                       ? Physics::queriesHitTriggers
                       : triggers == QueryTriggerInteraction::Collide;
        if (!hit) return false;
    }
    int layer = c->gameObject() ? c->gameObject()->layer : 0;
    // The range test comes first because shifting by a negative count or by 32 is undefined for a
    // 32-bit int.
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}
}  // namespace

bool Physics::Raycast(const Ray& in, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Ray ray;
    if (!usable(in, maxDistance, ray)) return false;
    bool found = false;
    float limit = maxDistance;
    const PoseScope reading;
    PhysicsWorld::instance().forEachCollider([&](Collider* c) {
        if (!wanted(c, layerMask, triggers)) return;
        RaycastHit h;
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer. With
        // hits at 7, 7 and 5, the second is dropped and the third wins.
        if (c->Raycast(ray, h, limit) && (!found || h.distance < limit)) {
            hit = h;
            limit = h.distance;
            found = true;
        }
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit h;
    return Raycast(ray, h, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit h;
    return Raycast(Ray(origin, direction), h, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& in, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Ray ray;
    if (!usable(in, maxDistance, ray)) return out;
    const PoseScope reading;
    PhysicsWorld::instance().forEachCollider([&](Collider* c) {
        if (!wanted(c, layerMask, triggers)) return;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) out.push_back(h);
    });
    // Stable, so equally distant hits stay in the order the colliders were visited.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

// Repeats the initial values in the class; change both together.
void Physics::ResetSettings() {
    gravity = Vector3{0, -9.81f, 0};
    queriesHitTriggers = true;
    bounceThreshold = 2.0f;
}
