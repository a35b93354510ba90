// The map and the tutorial answer the same input the same way: one per-frame step turns and zooms the
// camera, walks the alpha with its run and idle clips; and both scenes draw the radar ring that shows
// the reach.
#include <cmath>
#include <string>

#include "controllers/BrainTutorial.h"
#include "creatures/AnimalStats.h"
#include "engine/render/Animation.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

struct CameraState {
    float yaw = 0;
    float height = 0;
    Quaternion look;
    float easing = 0;
};

class MapStep : public BrainScene {
  protected:
    // The scene's controller with its map screen open and no popup, nothing walking, the camera rig as
    // the scene built it and its easing at its start.
    template <class Controller>
    void ready(Controller& c) {
        c.guiStatus = 2;
        c.messageStatus = 0;
        Transform* player = c.playerObject->transform();
        player->setRotation(Quaternion::identity());
        const Vector3 p = player->position();
        const Vector3 g = c.playerGuider->transform()->position();
        c.playerGuider->transform()->setPosition(Vector3(p.x, g.y, p.z));
        c.cameraHolder->transform()->localRotation = Quaternion::identity();
        Transform* cam = c.mainCamera->transform();
        cam->localPosition = Vector3(0, 12, -10);
        cam->LookAt(c.cameraHolder->transform()->position() + Vector3(0, 1.25f, 0));
        c.ZoomT = 0;
    }
    // Two drags and two pinches, clear of the map's HUD band and of any button.
    template <class Controller>
    CameraState play(Controller& c) {
        InputInjector::drag(Vector2(300, 300), Vector2(520, 330), 10);
        tick(14);
        InputInjector::pinch(Vector2(480, 260), 200, 320, 6);
        tick(10);
        InputInjector::drag(Vector2(640, 200), Vector2(380, 180), 8);
        tick(12);
        InputInjector::pinch(Vector2(480, 260), 400, 180, 5);
        tick(9);
        return {c.cameraHolder->transform()->eulerAngles().y, c.mainCamera->transform()->localPosition.y,
                c.mainCamera->transform()->localRotation, c.ZoomT};
    }
    BrainTutorial* startTutorial() {
        staticV::herdsString = kSixHerd;
        EXPECT_TRUE(Engine::instance().loadSceneNow("SceneTutorial"));
        BrainTutorial* bt = FindObjectOfType<BrainTutorial>();
        tickUntil([&] { return bt->guiStatus == 2; }, 3);
        bt->tutorialStatus = 2;  // road practice: nothing drawn over the walk
        return bt;
    }
};

TEST_F(MapStep, TheMapAndTheTutorialTurnAndZoomTheCameraAlike) {
    start();
    tickFor(0.5);
    ready(*brain);
    const CameraState map = play(*brain);  // the map scene goes with the next load

    BrainTutorial* bt = startTutorial();
    ASSERT_NE(bt, nullptr);
    tickFor(0.5);
    ready(*bt);
    const CameraState tutorial = play(*bt);

    // 0.3 degrees a pixel of drag past the threshold, 0.03 units a pixel of pinch: 12 - 3.6 + 6.6.
    EXPECT_GT(std::fabs(map.yaw), 1);
    EXPECT_NEAR(map.height, 15, 1e-3);
    EXPECT_NEAR(tutorial.yaw, map.yaw, 1e-3);
    EXPECT_NEAR(tutorial.height, map.height, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(tutorial.look, map.look), 0, 1e-2);
    EXPECT_NEAR(tutorial.easing, map.easing, 1e-5);
}

TEST_F(MapStep, TheTutorialsAlphaRunsWhileWalkingAndIdlesOnArrival) {
    BrainTutorial* bt = startTutorial();
    ASSERT_NE(bt, nullptr);
    tickFor(0.5);
    ready(*bt);
    Animation* anim = bt->playerModel->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    const AnimalStats* stats = bt->animalStats.get();
    const Vector3 p = bt->playerObject->transform()->position();
    bt->playerGuider->transform()->setPosition(
        Vector3(p.x + 4, bt->playerGuider->transform()->position().y, p.z));
    tickFor(0.5);
    EXPECT_TRUE(anim->IsPlaying(stats->runAni));
    EXPECT_FLOAT_EQ(anim->GetState(stats->runAni)->speed, stats->forwardSpeedAni);
    tickFor(3);
    EXPECT_TRUE(anim->IsPlaying(stats->idleAni));
    EXPECT_FALSE(anim->IsPlaying(stats->runAni));
}

// The ring's outer edge lies at the reach: 6 at the first insight levels, 13 at level 50.
TEST_F(MapStep, BothScenesDrawTheRadarRingAtTheReach) {
    auto ringRadius = [](GameObject* insight) {
        Transform* ring = insight ? insight->transform()->Find("Insight Ring") : nullptr;
        MeshFilter* f = ring ? ring->gameObject()->GetComponent<MeshFilter>() : nullptr;
        if (!f || !f->sharedMesh) return 0.0f;
        float r = 0;
        for (const Vector3& v : f->sharedMesh->vertices) r = std::max(r, std::hypot(v.x, v.z));
        return r;
    };
    start();
    tick();
    EXPECT_NEAR(ringRadius(brain->insight.get()), brain->touchRange, 1e-3);
    staticV::insightLevel = 50;
    brain->setLevelBonuses();
    tick();
    EXPECT_NEAR(brain->touchRange, 13, 1e-4);
    EXPECT_NEAR(ringRadius(brain->insight.get()), 13, 1e-3);

    BrainTutorial* bt = startTutorial();
    ASSERT_NE(bt, nullptr);
    tick();
    EXPECT_FLOAT_EQ(bt->insight->GetComponent<ParticleSystem>()->main.startSize, 0.9f);
    EXPECT_NEAR(ringRadius(bt->insight.get()), bt->touchRange, 1e-3);
}

}  // namespace
