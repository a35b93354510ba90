// How queued events become each frame's touches, mouse, keys and typed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "tests/support/GuiProbe.h"

namespace {

// Events queued through InputInjector take effect at the next tick, so the tests inject first,
// then tick and read Input.
class InputTouchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHeadlessGui();
        // Two tests look for logged messages, so those of earlier tests are dropped first.
        Debug::ClearCaptured();
    }
    void tick() { Engine::instance().tick(0.02); }
    // The phases of finger `id` over the next `frames` frames ("-" when it is not there).
    std::vector<std::string> phases(int frames, int id = 0) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            tick();
            // Stays when no touch has this id. The tick comes before looking, so the first entry
            // belongs to the frame that picks up the queued events.
            std::string p = "-";
            for (const Touch& t : Input::touches)
                if (t.fingerId == id) p = TouchPhaseName(t.phase);
            out.push_back(p);
        }
        return out;
    }
    using P = std::vector<std::string>;
};

TEST_F(InputTouchTest, PhaseSequences) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture; they work through
        // InputInjector's static functions.
        void (*inject)();
        P expected;
    };
    // A finger shows one phase per frame, so events that would give it two are spread over later
    // frames: two taps queued together take four frames, Began, Ended, Began, Ended.
    const Case cases[] = {
        {"tap: down and up in one frame",
         [] {
             InputInjector::tap({100, 100});
         },
         {"Began", "Ended", "-"}},
        {"drag over three frames",
         [] {
             InputInjector::drag({100, 100}, {160, 130}, 3);
         },
         {"Began", "Moved", "Moved", "Moved", "Ended", "-"}},
        {"press and hold",
         [] {
             InputInjector::press({5, 5});
         },
         {"Began", "Stationary", "Stationary"}},
        {"a move queued with the press waits a frame",
         [] {
             InputInjector::press({5, 5});
             InputInjector::move({25, 5});
         },
         {"Began", "Moved", "Stationary"}},
        {"a second tap in the same frame is not lost",
         [] {
             InputInjector::tap({100, 100});
             InputInjector::tap({100, 100});
         },
         {"Began", "Ended", "Began", "Ended", "-"}},
        {"cancel",
         [] {
             InputInjector::press({5, 5});
             InputInjector::push(
                 [] {
                     InputEvent e;
                     e.type = InputEvent::Type::TouchCancel;
                     e.position = {5, 5};
                     return e;
                 }(),
                 1);
         },
         {"Began", "Canceled", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases leave a finger down, such as press and hold; without the reset the next case
        // would not start with Began.
        Engine::reset();
        c.inject();
        // Runs as many frames as there are expected phases, so a closing "-" proves that the
        // finger is gone.
        EXPECT_EQ(phases(static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST_F(InputTouchTest, DragDeltasAndTimes) {
    // (60, 30) of travel over three frames is (20, 10) per frame. The press and release frames add
    // no movement, so the deltas sum to exactly the distance dragged.
    InputInjector::drag({100, 100}, {160, 130}, 3);
    tick();
    Touch began = Input::GetTouch(0);
    EXPECT_EQ(began.position, Vector2(100, 100));
    EXPECT_EQ(began.deltaPosition, Vector2::zero());
    EXPECT_FLOAT_EQ(began.deltaTime, 0);
    Vector2 travelled;
    for (int i = 0; i < 3; ++i) {
        tick();
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, TouchPhase::Moved);
        EXPECT_EQ(t.deltaPosition, Vector2(20, 10));
        EXPECT_NEAR(t.deltaTime, 0.02f, 1e-6f);
        travelled += t.deltaPosition;
    }
    EXPECT_EQ(travelled, Vector2(60, 30));
    tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 130));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    tick();
    EXPECT_EQ(Input::touchCount, 0);
    Touch none = Input::GetTouch(0);  // out of range: logged, never a crash
    // The placeholder reads as Canceled, so code that waits for a press or a release does not act
    // on it.
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_TRUE(Debug::CapturedContains("GetTouch(0)"));
}

TEST_F(InputTouchTest, PinchMovesBothFingers) {
    // The distance goes from 200 to 100 in two moves, 150 and then 100, and the fingers are lifted
    // in the fourth frame.
    InputInjector::pinch({480, 320}, 200, 100, 2);
    tick();
    ASSERT_EQ(Input::touchCount, 2);
    EXPECT_FLOAT_EQ(Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), 200);
    tick();
    ASSERT_EQ(Input::touchCount, 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Moved);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Position minus delta is where a finger was in the previous frame. Both deltas must come from
    // the same frame for this to give the old distance of 200.
    float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    float now = Vector2::Distance(a.position, b.position);
    EXPECT_FLOAT_EQ(before, 200);
    EXPECT_FLOAT_EQ(now, 150);
    tick();
    tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTouchTest, QuickTapsCountUp) {
    InputInjector::tap({100, 100});
    tick();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    tick();
    // This is 4 and 2 pixels away from the first tap and starts two frames after it, which still
    // counts as a repeat. The tick before it lets the first release through.
    InputInjector::tap({104, 98});
    tick();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    tick();
    // 40 frames are 0.8 s, after which the count starts again at 1.
    for (int i = 0; i < 40; ++i) tick();  // well past the tap interval
    InputInjector::tap({104, 98});
    tick();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTouchTest, MouseAndFirstFingerStandInForEachOther) {
    // The mouse as touch 0.
    InputInjector::mouseDown(0, {10, 20});
    tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    ASSERT_EQ(Input::touchCount, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    InputInjector::mouseMove({30, 20});
    tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // 20 pixels to the right give 2.0: the axis is a tenth of the movement in pixels.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_EQ(Input::mousePosition, Vector3(30, 20, 0));
    InputInjector::mouseUp(0, {30, 20});
    tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    ASSERT_EQ(Input::pointerEvents().size(), 1u);  // one release for the GUI, not two
    tick();

    // Without the stand-in the mouse makes no touch.
    Input::simulateTouchWithMouse = false;
    // Press and release fall in the same frame and are both reported there, not spread over two
    // frames as for a touch.
    InputInjector::click(0, {10, 20});
    tick();
    EXPECT_EQ(Input::touchCount, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // A finger presses mouse button 0.
    InputInjector::press({50, 60});
    tick();
    // simulateTouchWithMouse is still off here, so it governs the way from mouse to touch and not
    // this one.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition, Vector3(50, 60, 0));
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::pointerEvents()[0].type, PointerEvent::Type::Down);
    EXPECT_TRUE(Input::pointerHeld());
}

TEST_F(InputTouchTest, KeysTextScrollAndSensors) {
    // This presses and releases, but the release is held back one frame so that the key counts as
    // down in the first.
    InputInjector::key(KeyCode::Space);
    InputInjector::keyDown(KeyCode::RightArrow);
    InputInjector::typeText("ab");
    InputInjector::scroll({0, 2});
    InputInjector::setGyroAttitude(Quaternion(0, 0, 1, 0));
    InputInjector::setAcceleration({0, -1, 0});
    tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_EQ(Input::inputString, "ab");
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta.y, 2);
    // Scaled by a tenth like the mouse movement: 2 gives 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::gyro.attitude, Quaternion(0, 0, 1, 0));
    EXPECT_EQ(Input::acceleration, Vector3(0, -1, 0));
    // Typed text and scrolling last for a single frame, whereas a key stays down until its release
    // is injected.
    tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));  // still held
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_EQ(Input::inputString, "");
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta.y, 0);

    // Backspace and return reach the typed text as '\b' and '\n'.
    InputInjector::key(KeyCode::Backspace);
    InputInjector::key(KeyCode::Return);
    tick();
    EXPECT_EQ(Input::inputString, "\b\n");
    // An unknown axis name gives 0 and a log message instead of failing.
    EXPECT_EQ(Input::GetAxis("Nonsense"), 0);
    EXPECT_TRUE(Debug::CapturedContains("no axis named \"Nonsense\""));
}

TEST_F(InputTouchTest, KeyNames) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // "Space" and "space" are the same key, some keys have short forms such as "up" and "Esc", and
    // an unknown or empty name gives None.
    const Case cases[] = {
        {"Space", KeyCode::Space},
        {"space", KeyCode::Space},
        {"UpArrow", KeyCode::UpArrow},
        {"up", KeyCode::UpArrow},
        {"Enter", KeyCode::Return},
        {"Esc", KeyCode::Escape},
        {"a", KeyCode::A},
        {"Z", KeyCode::Z},
        {"7", KeyCode::Alpha7},
        {"Alpha0", KeyCode::Alpha0},
        {"LeftShift", KeyCode::LeftShift},
        {"F12", KeyCode::F12},
        {"Mouse2", KeyCode::Mouse2},
        {"Backspace", KeyCode::Backspace},
        {"Spaec", KeyCode::None},
        {"", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
    EXPECT_STREQ(KeyCodeName(KeyCode::LeftArrow), "LeftArrow");
    EXPECT_EQ(KeyCodeMouseButton(KeyCode::Mouse1), 1);
    // -1 marks a key that is not a mouse button.
    EXPECT_EQ(KeyCodeMouseButton(KeyCode::A), -1);
}

}  // namespace
