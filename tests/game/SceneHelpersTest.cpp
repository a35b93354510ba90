// The small scene helpers on the simulated clock: rise and vanish, texture scroll, keep across scene
// loads, the shadow text and timed removal.
#include <gtest/gtest.h>

#include <memory>

#include "creatures/StartExtras.h"
#include "creatures/UpdateExtras.h"
#include "creatures/WaitAnd.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "services/staticV.h"

namespace {

class SceneHelpersTest : public ::testing::Test {
  protected:
    // Twenty frames make one simulated second, which the frame counts below rely on.
    static constexpr double kDt = 0.05;
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        staticV::resetForTests();
    }
    void TearDown() override {
        Engine::reset();
        staticV::resetForTests();
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::instance().tick(kDt);
    }
    // The frames an object with status 1 lives, with the camera at that height.
    int framesToVanish(float cameraHeight, ObjectRef<GameObject>& obj) {
        GameObject* cam = GameObject::Create("camera");
        cam->transform()->setPosition(Vector3(0, cameraHeight, 0));
        GameObject* o = GameObject::Create("escaped");
        obj = o;
        o->AddComponent<UpdateExtras>()->obj1 = cam;
        int frames = 0;
        while (obj && frames < 5000) {
            tick();
            ++frames;
        }
        return frames;
    }
};

TEST_F(SceneHelpersTest, RisesAfterTwoSecondsAndVanishesAboveCameraAndHeightEight) {
    struct Case {
        float cameraHeight;
        float vanishAbove;
    };
    // A camera at 20 puts the limit 3 above it, at 23. With the camera at 2 that would be only 5,
    // so the minimum height of 8 applies.
    for (const Case& c : {Case{20, 23}, Case{2, 8}}) {
        SCOPED_TRACE(c.cameraHeight);
        Engine::reset();
        ObjectRef<GameObject> obj;
        // 2 s of waiting (40 frames), then 0.033 a frame until past the height.
        const int frames = framesToVanish(c.cameraHeight, obj);
        // For 23 this gives 697 frames of rising, 737 with the wait; for 8 it gives 243 and 283.
        // The tolerance of two frames absorbs rounding in the summed steps.
        const int rise = static_cast<int>(c.vanishAbove / 0.033f) + 1;
        EXPECT_NEAR(frames, 40 + rise, 2);
    }
}

TEST_F(SceneHelpersTest, TextureScrollWrapsBeforeOneAndRunsTheSecondThreeTimesTheOtherWay) {
    GameObject* o = GameObject::Create("water");
    auto* u = o->AddComponent<UpdateExtras>();
    u->status = 3;
    u->mat1 = std::make_shared<Material>("Standard", "a");
    u->mat2 = std::make_shared<Material>("Standard", "b");
    tick();
    EXPECT_NEAR(u->aValue, 0.112f, 1e-5);
    EXPECT_NEAR(u->mat1->mainTextureOffset.x, 0.112f, 1e-5);
    // Three times 0.112, with the sign turned and on the other axis.
    EXPECT_NEAR(u->mat2->mainTextureOffset.y, -0.336f, 1e-5);
    float highest = 0;
    bool wrapped = false;
    for (int i = 0; i < 100; ++i) {
        const float before = u->aValue;
        tick();
        // A drop in the value marks the wrap. It must land on exactly 0, with no remainder carried
        // over, and the value before it must have come close to 1 without reaching it.
        if (u->aValue < before) {
            wrapped = true;
            EXPECT_EQ(u->aValue, 0.0f);
            break;
        }
        highest = u->aValue;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(highest, 1.0f);
    EXPECT_GT(highest, 0.98f);
}

TEST_F(SceneHelpersTest, KeepAliveShadowTextAndTimedRemoval) {
    GameObject* kept = GameObject::Create("sound 10 BG");
    kept->AddComponent<StartExtras>()->status = 2;

    GameObject* label = GameObject::Create("label");
    label->AddComponent<TextMesh>()->text = "Lv 3";
    label->AddComponent<StartExtras>()->status = 1;
    // The shadow is a child of the label and starts without text, so the text found after the
    // first tick was copied from its parent.
    GameObject* shadow = GameObject::Create("shadow", label->transform());
    auto* shadowText = shadow->AddComponent<TextMesh>();
    // Without a child, or a child without text: nothing.
    GameObject* lone = GameObject::Create("lone");
    lone->AddComponent<TextMesh>()->text = "x";
    lone->AddComponent<StartExtras>()->status = 1;
    GameObject* plain = GameObject::Create("plain");
    plain->AddComponent<StartExtras>()->status = 1;
    GameObject::Create("bare child", plain->transform());

    ObjectRef<GameObject> timed = GameObject::Create("timed");
    timed->AddComponent<WaitAnd>();
    tick();
    EXPECT_EQ(shadowText->text, "Lv 3");
    EXPECT_TRUE(kept->dontDestroyOnLoad());
    // Together with the tick above this makes 19 frames, or 0.95 s. Two more give 1.05 s, so the
    // removal at one second is bracketed from both sides.
    tick(18);  // 0.95 s
    EXPECT_TRUE(timed);
    tick(2);
    EXPECT_FALSE(timed);
}

}  // namespace
