/*
 * Picks a random spot and heading around a spawner, then casts a ray from such a spot to name the
 * ground beneath it. Both steps are stateless and hand their results back through reference
 * parameters.
 */
#include "creatures/SpawnProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

void SpawnProbe::Pick(const Transform* spawner, int areaToSpawn, int height, Vector3& position,
                      Quaternion& rotation) {
    const Vector3 s = spawner->position();
    const float area = static_cast<float>(areaToSpawn);
    const float x = Random::Range(s.x - area, s.x + area);
    const float z = Random::Range(s.z - area, s.z + area);
    position = Vector3(x, static_cast<float>(height), z);
    rotation = Quaternion::Euler(0, static_cast<float>(Random::Range(0, 359)), 0);
}

bool SpawnProbe::Ground(const Transform* spawner, Vector3 from, RaycastHit& hit, std::string& ground) {
    // From a height of 40 under an upright spawner, the ray reaches ground down to y = -10.
    if (!Physics::Raycast(from, spawner->TransformDirection(Vector3::down()), hit, 50.0f)) return false;
    const GameObject* g = hit.gameObject();
    ground = g ? g->name : std::string();
    return true;
}
