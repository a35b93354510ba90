// The buildings of the map scene over the packaged Lower Manhattan block: the spawners' probes land on
// their roofs and place nothing there, while the avatar still walks into them.
#include <string>
#include <vector>

#include "controllers/MapControls.h"
#include "creatures/EnemyMapAI.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

class MapBuildings : public BrainScene {
  protected:
    // A roof lies above `p` (an object standing inside a building).
    static bool underRoof(Vector3 p) {
        for (const RaycastHit& h : Physics::RaycastAll(Vector3(p.x, 2000, p.z), Vector3::down(), 2100)) {
            GameObject* o = h.gameObject();
            if (o && o->CompareTag("Buildings") && h.point.y > p.y + 0.05f) return true;
        }
        return false;
    }
    static std::vector<GameObject*> spawns() {
        std::vector<GameObject*> out;
        for (auto& o : Engine::instance().objects()) {
            if (o->destroyPending() || o->name.rfind("Map Spawner", 0) != 0) continue;
            for (Transform* c : o->transform()->children()) out.push_back(c->gameObject());
        }
        return out;
    }
};

TEST_F(MapBuildings, ProbesLandOnRoofsAndPlaceNothingThereWhileTheAvatarWalksIntoBuildings) {
    start();
    int buildings = 0;
    for (auto& o : Engine::instance().objects()) {
        if (!o->CompareTag("Buildings")) continue;
        ++buildings;
        auto* collider = o->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr) << o->name;
        EXPECT_TRUE(collider->isTrigger) << o->name;
    }
    EXPECT_GT(buildings, 20);

    tickFor(4.0);  // the spawners' wait, then all their probes
    const std::vector<GameObject*> placed = spawns();
    ASSERT_GT(placed.size(), 500u);
    int inside = 0;
    for (GameObject* s : placed)
        if (underRoof(s->transform()->position())) ++inside;
    EXPECT_EQ(inside, 0) << "of " << placed.size();

    // A point under a roof near the avatar; walked to, it is reached (the walk stops within 1.2).
    const Vector3 at = player()->transform()->position();
    Vector3 target;
    bool found = false;
    for (int dx = -8; dx <= 8 && !found; ++dx)
        for (int dz = -8; dz <= 8 && !found; ++dz) {
            const Vector3 p(at.x + dx, 0, at.z + dz);
            if (underRoof(p)) {
                target = p;
                found = true;
            }
        }
    ASSERT_TRUE(found);
    MapControls::MoveWalkTarget(guider(), target);
    brain->locationStatus = 0;
    ASSERT_TRUE(tickUntil(
        [&] {
            const Vector3 p = player()->transform()->position();
            return Vector2(p.x - target.x, p.z - target.z).magnitude() < 1.25f;
        },
        10));
}

}  // namespace
