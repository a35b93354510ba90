// The map controller's per-frame step: taps that walk the alpha, camera drags, pinch zoom, the top
// band, the tap threshold, the leash and fall guard, and the herd screen's swipes and keys.
#include <cmath>
#include <optional>

#include "controllers/HerdMemberRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

// Measures on the ground plane only, so a difference in height between the avatar and its walk
// target does not count: (0, 5, 0) and (3, 0, 4) are 5 apart.
float flatDistance(Vector3 a, Vector3 b) {
    return Vector2::Distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

// A button over the middle of the map screen, as a screen of another component would draw it.
class MidScreenButton : public Behaviour {
  public:
    int presses = 0;
    void OnGUI() override {
        if (GUI::Button(Rect(400, 280, 160, 80), "press")) ++presses;
    }
};

class BrainInput : public BrainScene {
  protected:
    Camera* camera() const { return brain->mainCamera->GetComponent<Camera>(); }
    Transform* holder() const { return brain->cameraHolder->transform(); }
    float cameraHeight() const { return brain->mainCamera->transform()->localPosition.y; }

    struct Target {
        Vector2 screen;
        Vector3 point;
        std::string name;
    };
    // A screen point near the avatar whose ray meets walkable map ground within reach.
    std::optional<Target> walkableTarget() const {
        const Vector3 p = player()->transform()->position();
        // Tried in this order, and the first that passes wins, so the tests do not depend on what
        // the map holds on one side of the avatar. The result is empty when all ten fail.
        const Vector3 offsets[] = {{2.5f, 0, 2.5f}, {-2.5f, 0, 2.5f}, {3, 0, 0},   {-3, 0, 0},
                                   {0, 0, 3},       {2, 0, -2},       {-2, 0, -2}, {0, 0, -3.5f},
                                   {3.5f, 0, 1},    {-3.5f, 0, 1}};
        for (Vector3 o : offsets) {
            const Vector3 s = camera()->WorldToScreenPoint(p + o);
            RaycastHit hit;
            if (!Physics::Raycast(camera()->ScreenPointToRay(s), hit)) continue;
            const std::string& name = hit.gameObject()->name;
            const bool walkable = name.find("Road") != std::string::npos ||
                                  name.find("map") != std::string::npos ||
                                  name.find("landuse") != std::string::npos;
            const float d = Vector3::Distance(hit.point, p);
            // More than 2 units leaves a real walk, since the tap test accepts arrival at 1.25
            // units, and less than 4.5 stays in reach. A screen y under 500 keeps clear of the top
            // band, which starts at 580 on this 640-high screen.
            if (walkable && d > 2 && d < 4.5f && s.y < 500) return Target{Vector2(s.x, s.y), hit.point, name};
        }
        return std::nullopt;
    }
};

TEST_F(BrainInput, ATapOnMapGroundWalksTheAlphaThere) {
    start();
    tickFor(0.5);  // settle on the ground
    auto target = walkableTarget();
    ASSERT_TRUE(target) << "no walkable ground near the avatar";
    const bool road = target->name.find("Road") != std::string::npos;

    InputInjector::tap(target->screen);
    tick(2);  // down, then up: the tap
    EXPECT_FALSE(brain->touchWaited);
    const Vector3 g = guider()->transform()->position();
    EXPECT_NEAR(g.x, target->point.x, 1e-3);
    EXPECT_NEAR(g.z, target->point.z, 1e-3);
    // Only a target off the road costs spirit energy, one unit here, and marks the walk as a
    // spirit walk. The expectation follows the name the ray hit, so either kind of ground can
    // satisfy the test.
    EXPECT_EQ(staticV::spiritEnergy, road ? 10 : 9) << target->name;
    EXPECT_EQ(brain->spiritWalking, !road);

    EXPECT_TRUE(tickUntil([&] { return flatDistance(player()->transform()->position(), g) <= 1.25f; }, 5));
    // The position on arrival is compared with the one ten frames later, which shows a stop rather
    // than a slow drift on toward the target.
    const Vector3 at = player()->transform()->position();
    tickFor(0.5);  // arrived: the walk stops
    EXPECT_LT(flatDistance(player()->transform()->position(), at), 0.05f);
    EXPECT_TRUE(brain->touchWaited);
}

TEST_F(BrainInput, AHorizontalDragTurnsTheCameraPointThreeDegreesAPixelPastTheThreshold) {
    start();
    // 20 px a frame: the first three frames stay within 64 px of the touch-down, the last seven turn.
    InputInjector::drag(Vector2(300, 300), Vector2(500, 300), 10);
    tick(12);
    // Frames four to ten each count in full: 7 × 20 px = 140 px, and at 0.3 degrees a pixel that
    // is 42 degrees. The first 60 px are not made up afterwards.
    EXPECT_NEAR(holder()->eulerAngles().y, 0.3f * 140, 1e-3);
    EXPECT_TRUE(brain->touchWaited);  // a drag is no tap

    const float yaw = holder()->eulerAngles().y;
    InputInjector::drag(Vector2(300, 100), Vector2(300, 400), 10);
    tick(12);
    EXPECT_NEAR(holder()->eulerAngles().y, yaw, 1e-3);  // vertical movement does not tilt or turn
    EXPECT_NEAR(holder()->eulerAngles().x, 0, 1e-3);
}

TEST_F(BrainInput, ATouchThatMovesExactlyTheThresholdIsStillATap) {
    start();
    ASSERT_EQ(brain->touchDistanceMin, 64);
    InputInjector::press(Vector2(200, 200));
    tick();
    InputInjector::move(Vector2(264, 200));
    tick();
    InputInjector::release(Vector2(264, 200));
    tick(2);
    EXPECT_FALSE(brain->touchWaited);  // the tap's touch lock
    EXPECT_NEAR(holder()->eulerAngles().y, 0, 1e-4);

    // Six frames for the first tap's lock to run out; with it still held, touchWaited could not
    // tell the second gesture from the first.
    tickFor(0.3);
    InputInjector::press(Vector2(200, 200));
    tick();
    InputInjector::move(Vector2(265, 200));
    tick();
    InputInjector::release(Vector2(265, 200));
    tick(2);
    EXPECT_TRUE(brain->touchWaited);
    // Once past the threshold, the whole step from the touch-down counts and not just the one
    // pixel over it: 65 × 0.3 = 19.5 degrees.
    EXPECT_NEAR(holder()->eulerAngles().y, 0.3f * 65, 1e-3);
}

TEST_F(BrainInput, TouchesInTheTopBandAreLeftToTheHud) {
    start();
    InputInjector::tapGui(Vector2(480, 20));  // input y 620, above 290 × 2
    tick(3);
    EXPECT_EQ(brain->firstTouch, Vector3(480, 620, 0)) << "every touch-down is recorded";
    EXPECT_TRUE(brain->touchWaited) << "but a touch in the band taps nothing";

    InputInjector::tapGui(Vector2(480, 100));
    tick(3);
    EXPECT_EQ(brain->lastTouch, Vector3(480, 540, 0));
    EXPECT_FALSE(brain->touchWaited);
    tickFor(0.3);

    // Drags that begin in the band and end below it, one back where the last touch went down, one
    // within the tap distance of its own start: neither taps.
    const Vector3 target = guider()->transform()->position();
    for (float endY : {100.0f, 70.0f}) {
        InputInjector::drag(InputInjector::fromGui(Vector2(480, 20)),
                            InputInjector::fromGui(Vector2(480, endY)), 6);
        tick(9);
        EXPECT_TRUE(brain->touchWaited) << endY;
        EXPECT_EQ(guider()->transform()->position(), target) << endY;
    }
}

// One press acts once: a press that a button takes never reaches the map as a tap as well, whether it
// goes down and up within one frame (scripted taps) or over several.
TEST_F(BrainInput, APressTakenByAButtonDoesNotAlsoTapTheMap) {
    start();
    auto* button = GameObject::Create("button")->AddComponent<MidScreenButton>();
    tickFor(0.5);
    const Vector3 target = guider()->transform()->position();
    const int refused = brain->soundObjs[8]->GetComponent<AudioSource>()->timesPlayed();
    const Vector2 at = InputInjector::fromGui(Vector2(480, 320));

    InputInjector::tap(at);
    tick(3);
    EXPECT_EQ(button->presses, 1);
    InputInjector::press(at);
    tick(3);
    InputInjector::release(at);
    tick(3);
    EXPECT_EQ(button->presses, 2);

    EXPECT_TRUE(brain->touchWaited) << "no tap and its touch lock";
    EXPECT_EQ(guider()->transform()->position(), target);
    EXPECT_EQ(brain->soundObjs[8]->GetComponent<AudioSource>()->timesPlayed(), refused);
}

TEST_F(BrainInput, PinchZoomKeepsTheCameraBetweenThreeAndThirtyThree) {
    start();
    const float h0 = cameraHeight();
    InputInjector::pinch(Vector2(480, 300), 300, 400, 5);  // spread by 100 px: 3 units lower
    tick(7);
    EXPECT_NEAR(cameraHeight(), h0 - 3, 1e-3);

    InputInjector::pinch(Vector2(480, 300), 100, 900, 10);
    tick(12);
    EXPECT_FLOAT_EQ(cameraHeight(), 3);
    // One pinch closes 880 px, worth 26.4 units at 0.03 a pixel: from 3 it reaches only 29.4. The
    // second one is needed to run into the upper limit.
    for (int i = 0; i < 2; ++i) {
        InputInjector::pinch(Vector2(480, 300), 900, 20, 10);
        tick(12);
    }
    EXPECT_FLOAT_EQ(cameraHeight(), 33);

    // One finger held still: no zoom.
    InputInjector::press(Vector2(300, 300), 0);
    InputInjector::press(Vector2(600, 300), 1);
    tick(2);
    for (int i = 1; i <= 5; ++i) {
        InputInjector::move(Vector2(600 - 40.0f * i, 300), 1);
        tick();
    }
    InputInjector::release(Vector2(300, 300), 0);
    InputInjector::release(Vector2(400, 300), 1);
    tick(3);
    EXPECT_FLOAT_EQ(cameraHeight(), 33);
}

TEST_F(BrainInput, TheAvatarIsLeashedToTheWalkTargetAndCaughtWhenFalling) {
    start();
    // The target jumps far out of reach, and one frame later the avatar stands beside it, one unit
    // off on each axis, instead of walking over.
    guider()->transform()->setPosition(Vector3(100, 0, 100));
    tick();
    EXPECT_EQ(player()->transform()->position(), Vector3(101, 1, 101));

    tickFor(1);
    Vector3 p = player()->transform()->position();
    player()->transform()->setPosition(Vector3(p.x, -5, p.z));
    tick();
    EXPECT_FLOAT_EQ(player()->transform()->position().y, 2);
}

// A walk target on other ground than the avatar's (off a raised field, up on a bridge) is reached
// once the avatar stands within 1.2 of it across the ground; it does not keep shuffling.
TEST_F(BrainInput, AWalkArrivesOnTheGroundPlaneWhateverTheTargetsHeight) {
    start();
    tickFor(0.5);
    for (float dy : {3.0f, -3.0f}) {
        const Vector3 p = player()->transform()->position();
        guider()->transform()->setPosition(p + Vector3(0.8f, dy, 0.6f));
        tickFor(1);
        EXPECT_LT(flatDistance(player()->transform()->position(), p), 0.01f) << dy;
        EXPECT_FLOAT_EQ(brain->moveDirection.x, 0) << dy;
        EXPECT_FLOAT_EQ(brain->moveDirection.z, 0) << dy;
    }
}

TEST_F(BrainInput, NoWalkingUnderAPopupAndCancellingPutsTheTargetUnderTheAvatar) {
    start();
    tickFor(0.5);
    const Vector3 p = player()->transform()->position();
    brain->setMessageStatus(1);
    guider()->transform()->setPosition(p + Vector3(4, 0, 0));
    tickFor(1);
    EXPECT_LT(flatDistance(player()->transform()->position(), p), 0.01f);

    brain->setMessageStatus(0);
    // No frame runs between placing the target and cancelling. The height of 0.25 must survive:
    // cancelling takes x and z from the avatar but leaves the target's own y.
    guider()->transform()->setPosition(Vector3(p.x + 4, 0.25f, p.z));
    brain->locationStatus = 1;
    brain->cancelLocationMoving();
    EXPECT_EQ(brain->locationStatus, 0);
    EXPECT_EQ(guider()->transform()->position(), Vector3(p.x, 0.25f, p.z));
}

class BrainHerdInput : public BrainInput {
  protected:
    void openHerd(const std::string& herd = kSixHerd) {
        start(herd);
        brain->startHerd();
        // herdNoSelected counts from 1 while both calls take an index from 0, hence the
        // subtraction.
        brain->getHerdStringArraySelected(brain->herdNoSelected - 1);
        brain->setHerdSelected(brain->herdNoSelected - 1);
        tick();
    }
    void swipe(Vector2 from, Vector2 to) {
        InputInjector::drag(from, to, 4);
        tick(6);
        tickFor(0.4);  // the swipe's lock ends
    }
};

TEST_F(BrainHerdInput, HorizontalSwipesBrowseTheMembersAndWrap) {
    openHerd();
    ASSERT_EQ(brain->herdSize, 6);
    swipe(Vector2(300, 300), Vector2(500, 300));
    EXPECT_EQ(brain->herdNoSelected, 2);
    EXPECT_EQ(brain->herdAnimalString, "Sheep");
    swipe(Vector2(500, 300), Vector2(300, 300));
    EXPECT_EQ(brain->herdNoSelected, 1);
    swipe(Vector2(500, 300), Vector2(300, 300));
    EXPECT_EQ(brain->herdNoSelected, 6);

    // The arrow keys act the same way.
    InputInjector::key(KeyCode::RightArrow);
    // From member 6 the next one is 1, so this also covers the upper wrap. The key takes the touch
    // lock just as a swipe does.
    tick(2);
    EXPECT_EQ(brain->herdNoSelected, 1);
    EXPECT_FALSE(brain->touchWaited);

    // The herd camera moves in front of the selected member.
    brain->herdNoSelected = 3;
    brain->getHerdStringArraySelected(2);
    brain->setHerdSelected(2);
    tickFor(3);
    const Vector3 model = brain->herdPlayerModels[2]->transform()->position();
    const Vector3 cam = stage(brain->herdObjects, 1)->transform()->position();
    EXPECT_NEAR(cam.x, model.x - 1, 0.05f);
    EXPECT_NEAR(cam.z, model.z - 8, 0.05f);
}

TEST_F(BrainHerdInput, AOneMemberHerdWrapsToItself) {
    openHerd("8|1|0|0||3|0|5|1|1|0|0|1");
    brain->setMessageStatus(0);  // the tutorial popup of a new player
    swipe(Vector2(300, 300), Vector2(500, 300));
    EXPECT_EQ(brain->herdNoSelected, 1);
    swipe(Vector2(500, 300), Vector2(300, 300));
    EXPECT_EQ(brain->herdNoSelected, 1);
}

TEST_F(BrainHerdInput, StickerSwipesStepTheStickerAndItsColourAndStoreThem) {
    openHerd();
    // With both flags set, swipes change the sticker instead of the selected member.
    brain->selectingSpiritForm = true;
    brain->selectingSticker = true;
    brain->getHerdStringArraySelected(0);
    brain->setHerdSelected(0);
    ASSERT_EQ(brain->selectedStickerType, 0);
    ASSERT_EQ(brain->selectedStickerColour, 0);  // the first record carries sticker colour 0

    swipe(Vector2(480, 200), Vector2(480, 400));  // up
    EXPECT_EQ(brain->selectedStickerColour, 1);
    // Sticker types form a ring in which 0 means no sticker: a step back from 0 gives the last
    // index, and a step forward from there returns to 0.
    swipe(Vector2(500, 300), Vector2(300, 300));  // left from the first sticker: the last one
    EXPECT_EQ(brain->selectedStickerType, static_cast<int>(brain->stickers.size()) - 1);
    swipe(Vector2(300, 300), Vector2(500, 300));  // right past the last: none
    EXPECT_EQ(brain->selectedStickerType, 0);
    swipe(Vector2(480, 400), Vector2(480, 200));  // down from 1: 23
    // The colour steps from 1 to 23 without stopping at 0, the value the record began with.
    EXPECT_EQ(brain->selectedStickerColour, 23);

    // Splits the global herd text again to show that the swipes wrote through to it and did not
    // change the controller's fields alone.
    auto fields = HerdMemberRecord::SplitFields(HerdMemberRecord::SplitHerd(staticV::herdsString)[0]);
    EXPECT_EQ(fields[HerdMemberRecord::Sticker], "0");
    EXPECT_EQ(fields[HerdMemberRecord::StickerColour], "23");
}

TEST_F(BrainHerdInput, NoSwipesWhileANameIsTypedOrAPopupIsOpen) {
    openHerd();
    brain->inputFieldActive = 1;
    swipe(Vector2(300, 300), Vector2(500, 300));
    EXPECT_EQ(brain->herdNoSelected, 1);
    // Typing must be off before the popup opens, so that the second swipe is blocked by the popup
    // alone.
    brain->inputFieldActive = 0;
    brain->setMessageStatus(8);
    swipe(Vector2(300, 300), Vector2(500, 300));
    EXPECT_EQ(brain->herdNoSelected, 1);
}

}  // namespace
