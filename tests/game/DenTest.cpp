// The den flattens the merged building nearest the avatar, so that the camera is not hidden in it.
#include <limits>

#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

GameObject* nearestBuilding(const Vector3& c) {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Buildings")) {
        const float d = (b->transform()->position() - c).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    return nearest;
}

TEST_F(BrainScene, TheStartDenFlattensTheNearestBuildingOnceTheMapIsBuilt) {
    start();
    GameObject* b = nearestBuilding(player()->transform()->position());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(brain->currentBuilding.get(), b) << b->name;
    EXPECT_FLOAT_EQ(b->transform()->localScale.y, 0.01f) << b->name;
}

}  // namespace
