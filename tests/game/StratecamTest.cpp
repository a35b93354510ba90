// The strategy camera on the simulated clock (0.02 s frames): where it starts, the zoom and its
// limits, the pan by keys, screen edges and the middle button, the turn and the held pitch, the lift
// over the terrain, following and gliding, and the double click that starts a glide.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controllers/DoubleClickDetector.h"
#include "controllers/Stratecam.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Terrain.h"
#include "tests/support/GuiProbe.h"

namespace {

constexpr double kDt = 0.02;
const Vector2 kCentre(480, 320);

class StratecamTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetHeadlessGui(); }
    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(kDt);
    }

    // A camera at `pitch` degrees looking at the origin; the pointer rests in the screen's middle.
    Stratecam* camera(float pitch = 30) {
        GameObject* o = GameObject::Create("Main Camera");
        o->tag = "MainCamera";
        o->AddComponent<Camera>()->farClipPlane = 2000;
        o->transform()->setRotation(Quaternion::Euler(pitch, 0, 0));
        cam = o->AddComponent<Stratecam>();
        InputInjector::mouseMove(kCentre);
        tick();  // starts, and takes the pointer
        return cam;
    }
    // A square terrain of 200 with a hill of height `hill` rising toward its far corner.
    Terrain* terrain(Vector3 at, float hill) {
        GameObject* o = GameObject::Create("Terrain");
        o->transform()->setPosition(at);
        o->AddComponent<TerrainCollider>();
        auto* t = o->AddComponent<Terrain>();
        auto data = std::make_shared<TerrainData>();
        data->heightmapResolution = 3;
        data->size = Vector3(200, hill, 200);
        data->heights = {0, 0, 0, 0, 0.5f, 0.5f, 0, 0.5f, 1};
        t->terrainData = data;
        t->Rebuild();
        return t;
    }
    // Holds the key for `frames` frames, then lets go (it counts from the frame after this call).
    void hold(KeyCode k, int frames) {
        InputInjector::keyDown(k);
        tick(frames);
        InputInjector::keyUp(k);
        tick();
    }
    float distance() const { return Vector3::Distance(cam->transform()->position(), cam->cameraTarget); }

    Stratecam* cam = nullptr;
};

TEST_F(StratecamTest, StartsHalfwayBetweenItsZoomLimitsLookingAtItsTarget) {
    camera();
    cam->cameraTarget = Vector3(3, 0, 4);
    tick();
    EXPECT_FLOAT_EQ(cam->currentCameraDistance, 110);
    EXPECT_NEAR(distance(), 110, 1e-3f);
    const Vector3 toTarget = (cam->cameraTarget - cam->transform()->position()).normalized();
    EXPECT_NEAR(Vector3::Distance(toTarget, cam->transform()->forward()), 0, 1e-5f);
}

TEST_F(StratecamTest, ZoomGrowsWithTheDistanceAndStaysWithinItsLimits) {
    struct Case {
        const char* name;
        void (*input)();
        int frames;
        bool corrected;
        float distance;
    };
    // One frame from 110: the correction doubles the step there, (110 - 20) / 180 * 2 + 1.
    const Case cases[] = {
        {"F: out", [] { InputInjector::keyDown(KeyCode::F); }, 1, true, 114},
        {"R: in", [] { InputInjector::keyDown(KeyCode::R); }, 1, true, 106},
        {"R wins over F",
         [] {
             InputInjector::keyDown(KeyCode::F);
             InputInjector::keyDown(KeyCode::R);
         },
         1, true, 106},
        {"F without the correction", [] { InputInjector::keyDown(KeyCode::F); }, 1, false, 112},
        {"the wheel away: in", [] { InputInjector::scroll(Vector2(0, 1)); }, 1, true, 108},
        {"the wheel toward: out", [] { InputInjector::scroll(Vector2(0, -1)); }, 1, true, 112},
        {"R held long: never nearer than 20", [] { InputInjector::keyDown(KeyCode::R); }, 500, true, 20},
        {"F held long: never farther than 200", [] { InputInjector::keyDown(KeyCode::F); }, 500, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        camera();
        cam->correctZoomingOutRatio = c.corrected;
        c.input();
        tick(c.frames);
        EXPECT_NEAR(cam->currentCameraDistance, c.distance, 1e-3f);
        EXPECT_NEAR(distance(), c.distance, 1e-2f);
    }
}

TEST_F(StratecamTest, KeysEdgesAndTheShiftedMiddleButtonPanAlongTheGround) {
    struct Case {
        const char* name;
        void (*input)();
        Vector3 direction;  // of the first frame's pan, before the turn by the yaw
    };
    const Case cases[] = {
        {"W", [] { InputInjector::keyDown(KeyCode::W); }, Vector3(0, 0, 1)},
        {"the right edge", [] { InputInjector::mouseMove(Vector2(955, 320)); }, Vector3(1, 0, 0)},
        {"W at the right edge: diagonal",
         [] {
             InputInjector::keyDown(KeyCode::W);
             InputInjector::mouseMove(Vector2(955, 320));
         },
         Vector3(1, 0, 1)},
        {"S at the lower left corner",
         [] {
             InputInjector::keyDown(KeyCode::S);
             InputInjector::mouseMove(Vector2(3, 3));
         },
         Vector3(-1, 0, -2)},
        {"the middle button with shift, dragged right",
         [] {
             InputInjector::keyDown(KeyCode::LeftShift);
             InputInjector::mouseDown(2, kCentre);
             InputInjector::mouseMove(kCentre + Vector2(20, 0));
         },
         Vector3(-2, 0, 0)},
    };
    for (float yaw : {0.0f, 90.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", yaw " + std::to_string(yaw));
            TearDown();
            SetUp();
            camera();
            cam->transform()->setRotation(Quaternion::Euler(30, yaw, 0));
            c.input();
            tick();
            // Smoothed to a tenth in the first frame, at 15 * sqrt(110) units a second.
            const Vector3 expected = Quaternion::Euler(0, yaw, 0) * c.direction * 0.1f * 15 *
                                     std::sqrt(110.0f) * static_cast<float>(kDt);
            EXPECT_NEAR(cam->cameraTarget.x, expected.x, 1e-3f);
            EXPECT_NEAR(cam->cameraTarget.y, 0, 1e-6f);
            EXPECT_NEAR(cam->cameraTarget.z, expected.z, 1e-3f);
        }
    }
}

TEST_F(StratecamTest, AnyPanDropsTheFollowedObjectAndEndsAGlide) {
    camera();
    GameObject* walker = GameObject::Create("walker");
    walker->transform()->setPosition(Vector3(50, 0, 0));
    cam->Follow(walker);
    tick();
    // Following: a tenth of the way each frame.
    EXPECT_NEAR(cam->cameraTarget.x, 5, 1e-4f);
    cam->GoTo(Vector3(0, 0, 40));
    EXPECT_EQ(cam->objectToFollow.get(), nullptr);
    tick(3);
    EXPECT_TRUE(cam->doingAutoMovement);
    InputInjector::keyDown(KeyCode::A);
    cam->Follow(walker);
    tick();
    EXPECT_FALSE(cam->doingAutoMovement);
    EXPECT_EQ(cam->objectToFollow.get(), nullptr);

    // Left alone a glide ends once within 1 of its point.
    InputInjector::keyUp(KeyCode::A);
    tick(40);
    cam->GoTo(Vector3(0, 0, 40));
    int frames = 0;
    while (cam->doingAutoMovement && frames < 500) {
        tick();
        ++frames;
    }
    EXPECT_LT(Vector3::Distance(cam->cameraTarget, Vector3(0, 0, 40)), 1.0f);
    EXPECT_GT(frames, 10);
}

TEST_F(StratecamTest, QAndETurnAndTheMiddleButtonTiltsWithinFiveToEightyDegrees) {
    camera();
    hold(KeyCode::Q, 10);
    // 50 degrees a second for 10 frames of 0.02 s.
    EXPECT_NEAR(Mathf::DeltaAngle(0, cam->transform()->eulerAngles().y), 10, 1e-3f);
    InputInjector::keyDown(KeyCode::Q);
    InputInjector::keyDown(KeyCode::E);
    tick(5);
    EXPECT_NEAR(Mathf::DeltaAngle(0, cam->transform()->eulerAngles().y), 5, 1e-3f);
    InputInjector::keyUp(KeyCode::Q);
    InputInjector::keyUp(KeyCode::E);
    tick();

    // The pointer 50 up with the middle button: the pitch falls by 50 * 0.2 * 0.02 * 50 = 10.
    EXPECT_FLOAT_EQ(cam->pitch, 30);
    InputInjector::mouseDown(2, kCentre);
    tick();
    InputInjector::mouseMove(kCentre + Vector2(0, 50));
    tick();
    EXPECT_NEAR(cam->pitch, 20, 1e-3f);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 20, 1e-3f);
    InputInjector::mouseMove(kCentre + Vector2(0, 300));
    tick();
    EXPECT_FLOAT_EQ(cam->pitch, 5);
    InputInjector::mouseMove(kCentre - Vector2(0, 300));
    tick();
    EXPECT_FLOAT_EQ(cam->pitch, 80);
    EXPECT_NEAR(distance(), 110, 1e-2f);

    // Set up looking up by 10 degrees, it comes to the lowest pitch, not to the highest.
    TearDown();
    SetUp();
    camera(-10);
    EXPECT_FLOAT_EQ(cam->pitch, 5);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 5, 1e-3f);
}

TEST_F(StratecamTest, KeepsTenAboveTheTerrainUnderIt) {
    struct Case {
        const char* name;
        Vector3 terrainAt;
        float hill;
        Vector3 target;
        bool lifted;
    };
    // From the target the camera stands 110 back and 55 up (pitch 30).
    const Case cases[] = {
        {"flat ground far below", Vector3(-100, -20, -200), 0, Vector3(0, 0, 0), false},
        {"a high hill under the camera", Vector3(-100, 0, -200), 300, Vector3(0, 0, 80), true},
        {"beyond the edge: the edge's height", Vector3(-100, 0, -400), 300, Vector3(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Terrain* ground = terrain(c.terrainAt, c.hill);
        camera();
        cam->terrain = ground;
        cam->cameraTarget = c.target;
        tick();
        const Vector3 at = cam->transform()->position();
        const float plain = (c.target - cam->transform()->forward() * 110).y;
        const float lowest = ground->SampleHeight(at) + c.terrainAt.y + 10;
        if (c.lifted) {
            EXPECT_GT(lowest, plain);
            EXPECT_NEAR(at.y, lowest, 1e-3f);
        } else {
            EXPECT_NEAR(at.y, plain, 1e-3f);
        }
    }
}

TEST_F(StratecamTest, TwoClicksWithinThreeTenthsOfASecondGlideToTheGroundUnderThePointer) {
    struct Case {
        const char* name;
        float gap;  // seconds between the presses
        bool glides;
    };
    for (const Case& c : {Case{"0.2 s apart", 0.2f, true}, Case{"0.34 s apart", 0.34f, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Terrain* ground = terrain(Vector3(-100, 0, -100), 0);
        camera();
        cam->terrain = ground;
        cam->allowDoubleClickMovement = true;
        cam->cameraTarget = Vector3(0, 2, 0);
        tick();
        // The ground under the pointer.
        Camera* view = Camera::main();
        RaycastHit hit;
        ASSERT_TRUE(ground->collider()->Raycast(view->ScreenPointToRay(Vector3(600, 200, 0)), hit, 1e6f));
        InputInjector::click(0, Vector2(600, 200));
        tick(static_cast<int>(c.gap / kDt + 0.5));
        InputInjector::click(0, Vector2(600, 200));
        tick();
        EXPECT_EQ(cam->doingAutoMovement, c.glides);
        if (c.glides) {
            EXPECT_NEAR(cam->goingToCameraTarget.x, hit.point.x, 1e-2f);
            EXPECT_FLOAT_EQ(cam->goingToCameraTarget.y, 2);
            EXPECT_NEAR(cam->goingToCameraTarget.z, hit.point.z, 1e-2f);
        }
    }
}

TEST_F(StratecamTest, TheDetectorCountsPressesWithinItsWindowAndAnswersOncePerPair) {
    camera();
    DoubleClickDetector d;
    auto press = [&](int framesAfter) {
        InputInjector::click(0, kCentre);
        tick();
        d.Update();
        for (int i = 0; i < framesAfter; ++i) {
            tick();
            d.Update();
        }
    };
    // Three presses 0.1 s apart, read only after the third: three counted, no double click.
    press(4);
    press(4);
    press(0);
    EXPECT_EQ(d.numberOfClicks, 3);
    EXPECT_FALSE(d.IsDoubleClick());
    // Read after the second, the pair answers once and the third starts again.
    d = DoubleClickDetector();
    tick(20);
    press(4);
    press(2);
    EXPECT_TRUE(d.IsDoubleClick());
    EXPECT_FALSE(d.IsDoubleClick());
    press(0);
    EXPECT_EQ(d.numberOfClicks, 1);
    // A gap longer than 0.3 s forgets the presses.
    for (int i = 0; i < 16; ++i) {
        tick();
        d.Update();
    }
    EXPECT_EQ(d.numberOfClicks, 0);
}

}  // namespace
