#include "creatures/SpawnProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "map/models/Tile.h"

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
    const Vector3 down = spawner->TransformDirection(Vector3::down());
    // Real roofs rise far above the probe height: the ray starts back over the tallest of them, so a
    // probe over a high building lands on its roof rather than inside it. Below `from` it reaches as
    // far as before.
    if (!Physics::Raycast(from - down * kOverRoofs, down, hit, kOverRoofs + kReach)) return false;
    const GameObject* g = hit.gameObject();
    ground = g ? g->name : std::string();
    return true;
}

bool SpawnProbe::TileReady(const Transform* spawner) {
    using Kartovel::Models::Tile;
    const Tile* tile = spawner ? spawner->gameObject()->GetComponentInParent<Tile>() : nullptr;
    return !tile || tile->loadState == Tile::LoadState::Built;
}
