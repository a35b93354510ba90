#pragma once
// Scene queries and simulation settings.
//
// Raycasts look at every collider that takes part (enabled, on an active object) and whose layer is
// in the mask; the default mask leaves out layer 2 ("Ignore Raycast"). Triggers are hit unless the
// query or `queriesHitTriggers` says otherwise. Mesh colliders are hit on the front of their faces
// only (see MeshCollider.h); a ray that starts inside a box, sphere or capsule does not hit it.
// Equally near hits go to the collider created first.
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
  public:
    static inline Vector3 gravity{0, -9.81f, 0};
    static inline bool queriesHitTriggers = true;
    static inline float bounceThreshold = 2.0f;  // slower impacts do not bounce

    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // The nearest hit within maxDistance along the ray.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // One hit per collider met (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The settings above back to their defaults (the physics module does it when the engine resets).
    static void ResetSettings();
};
