// The small camera and display scripts on the simulated clock: the gyroscope rigs, the device camera
// shown as a screen image (permission, turn, ratio and texture rectangle, and the picture as drawn),
// spinning, following, facing a controller's camera or player, swipes and the template's web button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controllers/Billboard.h"
#include "controllers/Brain.h"
#include "controllers/BrainTutorial.h"
#include "controllers/CameraAsBackground.h"
#include "controllers/FollowTargetKel.h"
#include "controllers/GyroCamera.h"
#include "controllers/GyroControl.h"
#include "controllers/LookAtTarget.h"
#include "controllers/ParvelButtonScript.h"
#include "controllers/RotateTransform.h"
#include "controllers/SmoothDamp.h"
#include "controllers/SwipeDetector.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/AspectRatioFitter.h"
#include "engine/gui/GUI.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceCamera.h"
#include "engine/platform/Permission.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RenderTarget.h"
#include "services/staticV.h"
#include "tests/support/GuiProbe.h"
#include "tests/support/SimulatedClock.h"

namespace {

// Seconds of one simulated frame. The follow test hands the same value to SmoothDamp::Step, so its
// expected positions move with this constant, while the spin and swipe tests count frames and do
// not depend on it.
constexpr double kDt = 0.02;

// Compares two turns by the angle between them rather than by their components, since q and -q are
// the same rotation. The tolerances of 0.01f passed with it are degrees.
float angleBetween(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

// Shared ground for the tests: no scene is loaded, each test builds its few objects by hand. The
// engine, staticV, permissions, device camera, application and settings are global, so they are
// reset both before and after a test. Tests that loop over cases call TearDown and SetUp
// themselves, so the pair must stay repeatable, and no object pointer may be carried from one case
// to the next.
class CameraScriptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHeadlessGui();
        staticV::resetForTests();
        Permission::Reset();
        DeviceCamera::Reset();
        Application::Reset();
        Settings::Reset();
    }
    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
        staticV::resetForTests();
        Permission::Reset();
        DeviceCamera::Reset();
        Application::Reset();
        Settings::Reset();
    }
    void tick(int frames = 1) { clock.tick(frames); }
    void tickFor(double seconds) { clock.tickFor(seconds); }
    const SimulatedClock clock{kDt};

    GameObject* ground() {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->setPosition(Vector3(0, -0.5f, 0));
        // The box is 1 high and centred at y = -0.5, so its top face lies exactly at y = 0. It
        // reaches 100 units from the origin along x and z, well past the farthest ground point
        // used, 20.
        g->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);
        return g;
    }
    GameObject* mainCamera(Vector3 at, Quaternion rotation) {
        GameObject* o = GameObject::Create("Main Camera");
        o->tag = "MainCamera";
        // The pose is set before the caller adds a rig, so the rig's first frame already finds the
        // camera where the case wants it. With no parent yet, the rotation given is both local and
        // world.
        o->AddComponent<Camera>();
        o->transform()->setPosition(at);
        o->transform()->setRotation(rotation);
        return o;
    }
};

// ---- Gyroscope rigs.

TEST_F(CameraScriptsTest, GyroCameraFitsItsZoomToTheGroundAheadOnceAndThenFollowsTheAttitude) {
    struct Case {
        float ahead;  // distance of the ground point ahead from the world's origin
        float zoom;
    };
    // The three cases show the zoom range: 3 lies inside it and is taken as it is, 1 is raised to
    // 2, and 20 is lowered to 10.
    for (const Case& c : {Case{3, 3}, Case{1, 2}, Case{20, 10}}) {
        SCOPED_TRACE("ground ahead at " + std::to_string(c.ahead));
        // SetUp runs once for a whole test, so each case clears the engine by hand. Otherwise the
        // last case's "Main Camera" and ground would still be there.
        TearDown();
        SetUp();
        Gyroscope::SetSupported(true);
        ground();
        // Set up so that, hung under the turned parent, it looks 60 degrees down along +z with a yaw of
        // exactly 0 at the reset: the ground point is 10 / tan 60 ahead.
        const Quaternion parentTurn = Quaternion::Euler(90, 180, 0);
        // 10 / tan 60 is about 5.77. For the case of 3 the camera therefore stands at z = 3 - 5.77
        // = -2.77, and its view line meets the ground at z = 3.
        const float h = 10, forward = h / std::tan(60 * Mathf::Deg2Rad);
        // The inverse cancels the parent's turn: parentTurn * Inverse(parentTurn) * Euler(60, 0,
        // 0) leaves Euler(60, 0, 0).
        GameObject* cam = mainCamera(Vector3(0, h, c.ahead - forward),
                                     Quaternion::Inverse(parentTurn) * Quaternion::Euler(60, 0, 0));
        auto* rig = cam->AddComponent<GyroCamera>();
        GameObject* zoom = GameObject::Create("Zoom");
        // All three values differ from what is expected afterwards on the axes that are written: x
        // must become 0 and z the zoom, while y must keep its 1.5.
        zoom->transform()->localPosition = Vector3(3, 1.5f, 7);
        GameObject* world = GameObject::Create("World");
        // Both references have to be in place before the first tick, because that is the frame in
        // which the single reset happens.
        rig->zoomObj = zoom->transform();
        rig->worldObj = world->transform();
        const Quaternion attitude = Quaternion::Euler(10, 20, 30);
        InputInjector::setGyroAttitude(attitude);
        tick();

        Transform* parent = cam->transform()->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->gameObject()->name, "camParent");
        EXPECT_LT(angleBetween(parent->rotation(), parentTurn), 0.01f);
        EXPECT_TRUE(Input::gyro.enabled);
        EXPECT_TRUE(rig->gyroReset);
        EXPECT_FLOAT_EQ(rig->startY, 0);
        EXPECT_NEAR(zoom->transform()->localPosition.z, c.zoom, 1e-3f);
        EXPECT_FLOAT_EQ(zoom->transform()->localPosition.y, 1.5f);
        EXPECT_FLOAT_EQ(zoom->transform()->localPosition.x, 0);
        // Quaternion(0, 0, 1, 0) is a half turn about z, applied on the right of the attitude and
        // so in the device's own axes. The local rotation is compared because the parent adds its
        // own turn on top.
        EXPECT_LT(angleBetween(cam->transform()->localRotation, attitude * Quaternion(0, 0, 1, 0)), 0.01f);

        // A yaw of 0 does not make it reset again.
        world->transform()->setRotation(Quaternion::Euler(0, 45, 0));
        // 9 is none of the zooms in the cases, and the world was just turned to 45. A second reset
        // would overwrite them, so finding both unchanged after three frames shows that the reset
        // ran once, even though startY is 0.
        zoom->transform()->localPosition = Vector3(0, 1.5f, 9);
        tick(3);
        EXPECT_LT(angleBetween(world->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
        EXPECT_FLOAT_EQ(zoom->transform()->localPosition.z, 9);
    }
}

// Runs both rigs side by side, with and without a gyroscope. The GyroCamera gets no zoom or world
// object and there is no ground here, so the test looks only at which objects are turned.
TEST_F(CameraScriptsTest, TheGyroRigsTurnOnlyWithAGyroscope) {
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "a gyroscope" : "none");
        TearDown();
        SetUp();
        Gyroscope::SetSupported(supported);
        const Quaternion start = Quaternion::Euler(0, 30, 0);
        GameObject* a = mainCamera(Vector3(0, 2, 0), start);
        auto* rig = a->AddComponent<GyroCamera>();
        GameObject* b = GameObject::Create("Second Camera");
        b->transform()->setRotation(start);
        auto* control = b->AddComponent<GyroControl>();
        const Quaternion attitude = Quaternion::Euler(-20, 40, 5);
        InputInjector::setGyroAttitude(attitude);
        tick(2);
        EXPECT_EQ(rig->gyroSupported, supported);
        EXPECT_EQ(control->gyroEnabled, supported);
        EXPECT_EQ(Input::gyro.enabled, supported);
        // These checks stand outside the branch: the container is made and the camera hung under
        // it with or without a gyroscope. Only its turn depends on the support.
        ASSERT_NE(control->cameraContainer.get(), nullptr);
        EXPECT_EQ(b->transform()->parent(), control->cameraContainer->transform());
        EXPECT_EQ(control->cameraContainer->name, "Camera Container");
        if (supported) {
            const Quaternion turned = attitude * Quaternion(0, 0, 1, 0);
            EXPECT_LT(
                angleBetween(control->cameraContainer->transform()->rotation(), Quaternion::Euler(90, 90, 0)),
                0.01f);
            // With a gyroscope the local rotations are compared, since each camera hangs under a
            // turned parent. Without one the world rotations are compared, which also shows that
            // the new parents did not change the view.
            EXPECT_LT(angleBetween(b->transform()->localRotation, turned), 0.01f);
            EXPECT_LT(angleBetween(a->transform()->localRotation, turned), 0.01f);
        } else {
            // Not turned: the attitude given is not even taken.
            EXPECT_EQ(Input::gyro.attitude, Quaternion::identity());
            EXPECT_LT(angleBetween(a->transform()->rotation(), start), 0.01f);
            EXPECT_LT(angleBetween(b->transform()->rotation(), start), 0.01f);
        }
    }
}

// ---- The device camera as a screen image.

class CameraBackgroundTest : public CameraScriptsTest {
  protected:
    // A screen image fitted into the screen with the camera background on it.
    CameraAsBackground* background() {
        GameObject* o = GameObject::Create("Camera Picture");
        image = o->AddComponent<RawImage>();
        fitter = o->AddComponent<AspectRatioFitter>();
        // Inside keeps the whole picture on the screen at the fitter's ratio: 4:3 on 960 x 640
        // gives about 853 x 640. The fitter knows nothing of the image's turn.
        fitter->mode = FitMode::Inside;
        return o->AddComponent<CameraAsBackground>();
    }
    // Draws the last GUI pass.
    void draw() {
        // The black ground makes a missed picture visible: a sample beside it reads 0 in each
        // channel, which matches none of the expected colours.
        drawn.resize(Screen::width, Screen::height);
        drawn.clearColor(Color::black());
        GUIRenderer::Draw(drawn, GUI::drawList());
    }
    // The colour drawn at the upright picture's point (u, v from its lower left).
    Color32 drawnAt(float u, float v, float uprightWidth, float uprightHeight) const {
        // Offsets are taken from the screen's centre, and v is subtracted because pixel rows count
        // downwards. For u = 0.15, v = 0.8 and a picture of 853.3 x 640 this gives x = 480 - 298.7
        // and y = 320 - 192, so pixel (181, 128).
        const float x = Screen::width / 2.0f + (u - 0.5f) * uprightWidth;
        const float y = Screen::height / 2.0f - (v - 0.5f) * uprightHeight;
        return drawn.pixel(static_cast<int>(x), static_cast<int>(y));
    }
    RenderTarget drawn;
    // Set by background() and valid only until the next TearDown, so each case must call
    // background() again before using them.
    RawImage* image = nullptr;
    AspectRatioFitter* fitter = nullptr;
};

TEST_F(CameraBackgroundTest, ThePictureIsTurnedUprightFittedAndUnmirrored) {
    struct Case {
        int rotation;
        bool mirrored;
        float turn;  // of the image about z
    };
    // The turn is the negative of the camera's rotation, plus 180 when mirrored: 90 gives -90, and
    // 90 mirrored gives -90 + 180 = 90. For 270 the result is -270, written here as 90.
    const Case cases[] = {{0, false, 0},  {90, false, -90}, {180, false, 180}, {270, false, 90},
                          {0, true, 180}, {90, true, 90},   {180, true, 0},    {270, true, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turned " + std::to_string(c.rotation) + (c.mirrored ? ", mirrored" : ""));
        TearDown();
        SetUp();
        DeviceCamera::UseSimulated({640, 480, c.rotation, c.mirrored, 0.3});
        CameraAsBackground* bg = background();
        tick();
        ASSERT_NE(bg->cam, nullptr);
        // The camera is asked for the screen's size, not for its own 640 x 480. The ratio checked
        // below comes from the pictures it really delivers.
        EXPECT_EQ(bg->cam->requestedWidth(), 960);
        EXPECT_EQ(bg->cam->requestedHeight(), 640);
        EXPECT_EQ(image->texture, bg->cam->texture());
        tickFor(0.3);
        // DeltaAngle compares around the circle, so -270 and 90, or -180 and 180, count as equal.
        EXPECT_NEAR(Mathf::DeltaAngle(c.turn, image->rotation()), 0, 1e-3f);
        EXPECT_FLOAT_EQ(fitter->ratio, 640.0f / 480.0f);
        // Rect(1, 0, -1, 1) reads the texture from its right edge leftwards. Together with the
        // extra half turn, this left-right flip amounts to an upside-down flip, which is what
        // undoes the mirroring.
        EXPECT_EQ(image->uvRect, c.mirrored ? Rect(1, 0, -1, 1) : Rect(0, 0, 1, 1));

        // As drawn, the arrow points up at the top left and the bars run from white to blue.
        tick();
        draw();
        const bool upright = c.rotation == 0 || c.rotation == 180;
        // A quarter turn swaps the sides: the picture then stands 640 wide and about 853 high and
        // runs over the screen's top and bottom. Only v from 0.125 to 0.875 remains visible, so
        // the sample points at 0.22 and 0.8 still land on it.
        const float w = upright ? 640.0f / 480.0f * 640 : 640, h = upright ? 640 : 640.0f / 480.0f * 640;
        const Color32 arrow = drawnAt(0.15f, 0.8f, w, h), band = drawnAt(0.6f, 0.8f, w, h);
        const Color32 first = drawnAt(0.05f, 0.22f, w, h), middle = drawnAt(0.5f, 0.22f, w, h),
                      last = drawnAt(0.95f, 0.22f, w, h);
        EXPECT_EQ(arrow.r, 255);
        EXPECT_EQ(band.r, 40);
        // White and blue share the blue value 235, so this check alone cannot tell the ends apart.
        // The low red at the last point does: it would not hold if white lay on the right.
        EXPECT_EQ(first.b, 235);
        EXPECT_EQ(middle.r, 16);
        EXPECT_EQ(middle.g, 235);
        EXPECT_EQ(last.r, 16);
        EXPECT_EQ(last.b, 235);
    }
}

TEST_F(CameraBackgroundTest, NothingIsReadBeforeTheCameraIsOpenOrWhilePicturesAreNarrow) {
    // Not granted: asked for, and until the answer there is no camera.
    Permission::SetGranted(Permission::Camera, false);
    // The request will be answered with a refusal, so the component has to go on without a camera.
    Permission::SetRequestAnswer(Permission::Camera, false);
    CameraAsBackground* refused = background();
    tick(5);
    // Five frames have passed and there is still a single request: the question is asked once, not
    // each frame.
    ASSERT_EQ(Permission::Requests().size(), 1u);
    EXPECT_EQ(Permission::Requests()[0], "android.permission.CAMERA");
    EXPECT_EQ(refused->cam, nullptr);
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_EQ(image->uvRect, Rect(0, 0, 1, 1));

    // Granted once asked: opened when the answer comes.
    TearDown();
    SetUp();
    // Only the grant is withdrawn. After a Reset a request is answered with yes, so asking is
    // enough here.
    Permission::SetGranted(Permission::Camera, false);
    CameraAsBackground* asked = background();
    // Adding the component opens nothing yet; the camera appears with the first frame.
    EXPECT_EQ(asked->cam, nullptr);
    tick();
    ASSERT_NE(asked->cam, nullptr);
    EXPECT_TRUE(asked->cam->isPlaying());
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::Camera));

    // Pictures narrower than 100 pixels, and the 16 before the first one, change nothing.
    TearDown();
    SetUp();
    // Turned by 90 and mirrored on purpose: if these narrow pictures were used, the rotation, the
    // texture rectangle and the ratio would all change.
    DeviceCamera::UseSimulated({80, 60, 90, true, 0.3});
    CameraAsBackground* narrow = background();
    // A marker value that differs from the picture's own 80 / 60, so any write to the ratio would
    // be noticed.
    fitter->ratio = 2;
    tickFor(1.0);
    // The width of 80 shows that pictures have arrived by now. What holds the image back is
    // therefore their narrowness and not the wait for a first one.
    EXPECT_EQ(narrow->cam->width(), 80);
    EXPECT_EQ(image->rotation(), 0);
    EXPECT_FLOAT_EQ(fitter->ratio, 2);
    EXPECT_EQ(image->uvRect, Rect(0, 0, 1, 1));

    // Switched off, the camera stops.
    narrow->enabled = false;
    // No frame runs in between: the camera is stopped by the switching off itself, not by a later
    // update.
    EXPECT_FALSE(narrow->cam->isPlaying());
}

// ---- Spin, follow, face.

TEST_F(CameraScriptsTest, RotateTransformAddsItsAnglesEachFrameWithinAFullTurn) {
    struct Case {
        Vector3 amounts;
        int frames;
        Vector3 reached;
    };
    // The angles are amount times frames, brought into 0 up to but not including 360. So 5 * 100 =
    // 500 gives 140, -7 * 60 = -420 gives 300, and 90 * 4 = 360 gives 0 rather than 360. The last
    // case, 3000, 5000 and 7000, leaves 120, 320 and 160 after many full turns. The amounts are
    // per frame, so the frame length plays no part.
    const Case cases[] = {
        {Vector3(0, 5, 0), 100, Vector3(0, 140, 0)},
        {Vector3(-7, 0, 0), 60, Vector3(300, 0, 0)},
        {Vector3(0, 0, 90), 4, Vector3(0, 0, 0)},
        {Vector3(3, 5, 7), 1000, Vector3(120, 320, 160)},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("spinner");
        auto* spin = o->AddComponent<RotateTransform>();
        spin->XAmount = c.amounts.x;
        spin->YAmount = c.amounts.y;
        spin->ZAmount = c.amounts.z;
        tick(c.frames);
        EXPECT_NEAR(spin->tempXAmount, c.reached.x, 1e-3f);
        EXPECT_NEAR(spin->tempYAmount, c.reached.y, 1e-3f);
        EXPECT_NEAR(spin->tempZAmount, c.reached.z, 1e-3f);
        EXPECT_LT(angleBetween(o->transform()->localRotation, Quaternion::Euler(c.reached)), 0.01f);
        Destroy(o);
        tick();
    }
}

// Moves its object along +x by a step each frame, before the followers' late step.
class Mover : public Behaviour {
  public:
    // With frames of 0.02 s the step of 0.2 is a speed of 10 units a second along x. Moving in
    // Update matters: a follower that works in the late step then finds the target already moved.
    void Update() override { transform()->setPosition(transform()->position() + Vector3(0.2f, 0, 0.1f)); }
};

TEST_F(CameraScriptsTest, FollowTargetKelEasesInXAndZAndKeepsItsHeight) {
    GameObject* target = GameObject::Create("target");
    target->transform()->setPosition(Vector3(10, 5, -4));
    GameObject* o = GameObject::Create("follower");
    // The heights differ on purpose, 1 here and 5 for the target, so that a follower easing in y
    // as well would be caught.
    o->transform()->setPosition(Vector3(0, 1, 0));
    auto* follow = o->AddComponent<FollowTargetKel>();
    follow->target = target->transform();
    tick();  // the first frame takes no time
    tick();
    // The map camera's smoothing, one axis at a time.
    float vx = 0, vz = 0;
    // Just one step is expected after two ticks. Step also updates the velocity passed to it,
    // which starts at 0 and is compared with the follower's own below.
    const float x = SmoothDamp::Step(0.0f, 10.0f, vx, 0.1f, static_cast<float>(kDt));
    const float z = SmoothDamp::Step(0.0f, -4.0f, vz, 0.1f, static_cast<float>(kDt));
    EXPECT_FLOAT_EQ(o->transform()->position().x, x);
    EXPECT_FLOAT_EQ(o->transform()->position().z, z);
    EXPECT_FLOAT_EQ(follow->velocity.x, vx);
    // One second is ten times the smoothing time of 0.1, enough for the remaining distance to fall
    // below the tolerance.
    tickFor(1.0);
    EXPECT_NEAR(o->transform()->position().x, 10, 1e-3f);
    EXPECT_NEAR(o->transform()->position().z, -4, 1e-3f);
    EXPECT_FLOAT_EQ(o->transform()->position().y, 1);

    // Behind a moving target it keeps a steady lag, and sees the target where this frame put it.
    target->AddComponent<Mover>();
    tickFor(2.0);
    // The lag settles near speed times smoothing time, 10 * 0.1 = 1, which is why it is bounded by
    // 0 and 2. Taking it again one frame later shows that it no longer grows or shrinks.
    const Vector3 lag = target->transform()->position() - o->transform()->position();
    tick();
    const Vector3 lagNext = target->transform()->position() - o->transform()->position();
    EXPECT_NEAR(lag.x, lagNext.x, 1e-3f);
    EXPECT_GT(lag.x, 0);
    EXPECT_LT(lag.x, 2);
}

TEST_F(CameraScriptsTest, LookAtTargetFacesTheControllersCameraOrPlayer) {
    struct Case {
        const char* name;
        bool tutorial;
        int status;
        const char* faced;  // "" for none
    };
    // tutorialScene picks the controller, and status picks its camera (0) or its player (1). Any
    // other status, such as 2 here, faces nothing.
    const Case cases[] = {
        {"map, camera", false, 0, "map camera"},
        {"map, player", false, 1, "map player"},
        {"tutorial, player", true, 1, "tutorial player"},
        {"tutorial, camera", true, 0, "tutorial camera"},
        {"another status", false, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto place = [](const char* name, Vector3 at) {
            GameObject* o = GameObject::Create(name);
            o->transform()->setPosition(at);
            return o;
        };
        GameObject* mapBrain = GameObject::Create("Brain");
        auto* brain = mapBrain->AddComponent<Brain>();
        // Both controllers exist in each case, so facing the wrong one would show. They are
        // switched off because only their mainCamera and playerObject fields are needed, not their
        // per-frame work.
        brain->enabled = false;
        brain->mainCamera = place("map camera", Vector3(0, 10, -10));
        brain->playerObject = place("map player", Vector3(5, 0, 0));
        GameObject* tutorialBrain = GameObject::Create("BrainTutorial");
        auto* tutorial = tutorialBrain->AddComponent<BrainTutorial>();
        tutorial->enabled = false;
        tutorial->mainCamera = place("tutorial camera", Vector3(0, 10, 10));
        tutorial->playerObject = place("tutorial player", Vector3(-5, 0, 0));
        staticV::tutorialScene = c.tutorial;

        GameObject* head = GameObject::Create("head");
        head->transform()->setPosition(Vector3(0, 1, 0));
        auto* look = head->AddComponent<LookAtTarget>();
        look->status = c.status;
        tick();
        if (std::string(c.faced).empty()) {
            // With no target the head must also keep its first rotation, not merely report none.
            EXPECT_EQ(look->target.get(), nullptr);
            EXPECT_EQ(head->transform()->rotation(), Quaternion::identity());
            continue;
        }
        GameObject* faced = GameObject::Find(c.faced);
        ASSERT_EQ(look->target.get(), faced->transform());
        // The direction runs from the head's place (0, 1, 0) and includes the height: for the map
        // camera it is (0, 9, -10), normalized. The head is thus tilted as well as turned.
        const Vector3 want = (faced->transform()->position() - Vector3(0, 1, 0)).normalized();
        EXPECT_NEAR(Vector3::Distance(head->transform()->forward(), want), 0, 1e-4f);
        // Despite its name, targetRotation holds the position of the faced object, not an angle.
        EXPECT_EQ(look->targetRotation, faced->transform()->position());
    }
}

TEST_F(CameraScriptsTest, BillboardFacesTheMainCameraWhereverItGoes) {
    GameObject* cam = mainCamera(Vector3(0, 3, -10), Quaternion::identity());
    GameObject* sign = GameObject::Create("sign");
    sign->transform()->setPosition(Vector3(4, 1, 2));
    sign->AddComponent<Billboard>();
    // One frame is allowed for each place, so the sign must turn at once, without easing. The
    // heights differ too, which makes it tilt towards the camera and not only turn about y.
    for (Vector3 at : {Vector3(0, 3, -10), Vector3(20, 8, 2), Vector3(-6, 0, 30)}) {
        cam->transform()->setPosition(at);
        tick();
        const Vector3 want = (at - Vector3(4, 1, 2)).normalized();
        EXPECT_NEAR(Vector3::Distance(sign->transform()->forward(), want), 0, 1e-4f);
    }
}

TEST_F(CameraScriptsTest, SwipeDetectorTellsTheDirectionOfEachAxisCrossedFarEnough) {
    struct Case {
        Vector2 from, to;
        int x, y;
    };
    // Each axis is judged alone against its 50. The first drag moves 200 in x and 20 in y, giving
    // 1 and 0. The last moves 40 and -40, too little on both, and follows a swipe that set y to 1,
    // so it also shows that a short drag clears the earlier result.
    const Case cases[] = {
        {Vector2(100, 100), Vector2(300, 120), 1, 0},
        {Vector2(300, 300), Vector2(100, 100), -1, -1},
        {Vector2(200, 100), Vector2(230, 400), 0, 1},
        {Vector2(200, 200), Vector2(240, 160), 0, 0},
    };
    GameObject* o = GameObject::Create("swipes");
    auto* swipe = o->AddComponent<SwipeDetector>();
    swipe->minSwipeDistX = 50;
    swipe->minSwipeDistY = 50;
    for (const Case& c : cases) {
        InputInjector::drag(c.from, c.to, 4);
        // The drag takes 4 steps; the extra frames let its press and release be handled before the
        // results are read and the next drag begins.
        tick(7);
        EXPECT_EQ(swipe->startPos, c.from);
        EXPECT_EQ(swipe->swipeX, c.x);
        EXPECT_EQ(swipe->swipeY, c.y);
    }
}

TEST_F(CameraScriptsTest, TheTemplateButtonOpensTheTemplateMakersSite) {
    GameObject* o = GameObject::Create("Parvel Button");
    auto* button = o->AddComponent<ParvelButtonScript>();
    // No setting is present yet, so this first click opens the built-in address. The second, after
    // Settings::Set, must open the one set, which means the setting is read at the click.
    button->OnParvelButtonClick();
    ASSERT_TRUE(Settings::Set("link.templateMaker", "https://maker.example.net/templates"));
    // Sent by method name this time, so the name in the string must stay the same as the method's.
    o->SendMessage("OnParvelButtonClick");
    const auto& opened = Application::OpenedURLs();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://templates.example.org");
    EXPECT_EQ(opened[1], "https://maker.example.net/templates");
}

}  // namespace
