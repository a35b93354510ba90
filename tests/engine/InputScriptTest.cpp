// The --input script: parsing good and bad lines, and playing it on the simulated clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputScript.h"
#include "tests/support/GuiProbe.h"

namespace {

using K = InputScriptEvent::Kind;

TEST(InputScriptParse, GoodLines) {
    InputScript s = InputScript::Parse(
        "# a play-through\n"
        "\n"
        "1.5 tap 480 320\n"
        "  2.0 drag 100 100 300 100 0.5   # swipe right\n"
        "3 key Space\n"
        "4.0 text hello # not a comment\n"
        "0.25 down 10 20\r\n"
        "5 pinch 480 320 200 100 1\n"
        "6 keydown LeftArrow\n"
        "6.5 keyup left\n"
        "7 scroll -3\n"
        "0.25 up 10 20\n");
    EXPECT_TRUE(s.ok()) << (s.errors().empty() ? "" : s.errors()[0]);
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 10u);
    // Time order; equal times keep file order.
    EXPECT_EQ(e[0].kind, K::Down);
    EXPECT_EQ(e[0].line, 7);
    EXPECT_EQ(e[1].kind, K::Up);
    EXPECT_EQ(e[1].from, Vector2(10, 20));
    EXPECT_EQ(e[2].kind, K::Tap);
    EXPECT_DOUBLE_EQ(e[2].time, 1.5);
    EXPECT_EQ(e[2].from, Vector2(480, 320));
    EXPECT_EQ(e[3].kind, K::Drag);
    EXPECT_EQ(e[3].to, Vector2(300, 100));
    EXPECT_DOUBLE_EQ(e[3].duration, 0.5);
    EXPECT_EQ(e[4].kind, K::Key);
    EXPECT_EQ(e[4].key, KeyCode::Space);
    EXPECT_EQ(e[5].kind, K::Text);
    EXPECT_EQ(e[5].text, "hello # not a comment");
    EXPECT_EQ(e[6].kind, K::Pinch);
    EXPECT_FLOAT_EQ(e[6].fromDistance, 200);
    EXPECT_FLOAT_EQ(e[6].toDistance, 100);
    EXPECT_EQ(e[7].key, KeyCode::LeftArrow);
    EXPECT_EQ(e[8].kind, K::KeyUp);
    EXPECT_EQ(e[8].key, KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(e[9].scroll, -3);
}

TEST(InputScriptParse, BadLinesAreReportedByNumberAndLeftOut) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each line breaks one rule, and the fragment beside it must appear in its message. 1e999 is
    // too large for a double and so fails as a number, while 1e40 is read as a number and then
    // refused for its range. The scroll of -2e6 would fit in a float, so the range allowed is
    // narrower than the type's.
    const Case cases[] = {
        {"1.0 tapp 1 2", "unknown command \"tapp\""},
        {"x tap 1 2", "the time \"x\" is not a number"},
        {"1e999 tap 1 2", "is not a number"},
        {"-1 tap 1 2", "negative"},
        {"1", "no command"},
        {"1 tap 1", "tap takes 2 numbers, not 1"},
        {"1 tap 1 2 3", "tap takes 2 numbers, not 3"},
        {"1 tap one 2", "\"one\" is not a number"},
        {"1 drag 1 2 3 4 -1", "the drag time is negative"},
        {"1 pinch 1 2 -3 4 1", "pinch distance is negative"},
        {"1 key Spaec", "unknown key \"Spaec\""},
        {"1 key", "key takes one key name"},
        {"1 text", "text needs the text to type"},
        {"1 text    ", "text needs the text to type"},
        {"1 scroll", "scroll takes 1 number, not 0"},
        {"1 tap 1e40 2", "\"1e40\" is out of range"},
        {"1 drag 1 2 3 4 1e300", "\"1e300\" is out of range"},
        {"1 scroll -2e6", "out of range"},
        {"1 mousedown 1 2", "mousedown takes 3 numbers, not 2"},
        {"1 mouseup 7 1 2", "the mouse button is not 0 to 6"},
        {"1 mousedown 0.5 1 2", "the mouse button is not 0 to 6"},
        {"1 gyro 10 20", "gyro takes 3 numbers, not 2"},
    };
    std::string script = "0.5 tap 1 1\n";
    for (const Case& c : cases) script += std::string(c.line) + "\n";
    script += "9 tap 2 2\n";
    InputScript s = InputScript::Parse(script);
    ASSERT_EQ(s.errors().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string& err = s.errors()[i];
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // beginning of the message.
        EXPECT_EQ(err.rfind("line " + std::to_string(i + 2) + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(cases[i].error), std::string::npos) << cases[i].line << " -> " << err;
    }
    ASSERT_EQ(s.events().size(), 2u);  // the good lines still play
    EXPECT_EQ(s.events()[1].from, Vector2(2, 2));
}

TEST(InputScriptParse, LoadsAFile) {
    auto dir = std::filesystem::temp_directory_path() / ("fenwisp-input-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "play.txt").string();
    {
        // The stream has its own block so that it is closed, and its text is on disk, before the
        // script is loaded.
        std::ofstream f(path);
        f << "# start\n0.1 tap 480 320\n0.2 text hi\n";
    }
    InputScript s = InputScript::Load(path);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(s.events().size(), 2u);
    InputScript missing = InputScript::Load((dir / "nope.txt").string());
    ASSERT_EQ(missing.errors().size(), 1u);
    EXPECT_NE(missing.errors()[0].find("cannot read"), std::string::npos);
    EXPECT_TRUE(missing.events().empty());
    // A folder or an endless stream is an error, not an empty script.
    for (const std::string& odd : {dir.string(), std::string("/dev/zero")}) {
        InputScript s2 = InputScript::Load(odd);
        ASSERT_EQ(s2.errors().size(), 1u) << odd;
        EXPECT_NE(s2.errors()[0].find(odd == dir.string() ? "it is a folder" : "larger than"),
                  std::string::npos)
            << s2.errors()[0];
    }
    std::filesystem::remove_all(dir);
}

class InputScriptPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHeadlessGui();
        Trace::Clear();
    }
    // Ticks at 0.02 s until the clock reaches `t` (the frame at time t is the last one run).
    void runTo(double t) {
        while (Time::timeAsDouble + 1e-9 < t || Time::frameCount == 0) Engine::instance().tick(0.02);
    }
    void tick() { Engine::instance().tick(0.02); }
};

TEST_F(InputScriptPlayTest, TapLandsOnItsFrameInGuiCoordinates) {
    std::vector<double> fired;
    auto* p = GameObject::Create("gui")->AddComponent<GuiProbe>();
    p->draw = [&] {
        if (GUI::Button({80, 520, 40, 40}, "", "blank")) fired.push_back(Time::timeAsDouble);
    };
    // Script positions count y downwards like the GUI, so the first tap is inside the button,
    // which spans 80 to 120 across and 520 to 560 down. The second one is far from it.
    InputInjector::play(InputScript::Parse("0.1 tap 100 540\n0.3 tap 500 100\n"));
    runTo(0.08);
    EXPECT_EQ(Input::touchCount, 0);
    runTo(0.1);
    ASSERT_EQ(Input::touchCount, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 100));  // y up: 640 - 540
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.1, 1e-9);
    // A tap takes two frames, one for the press and one for the release. The button has already
    // answered on the first.
    tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(InputInjector::playing());
    runTo(0.3);
    // The script counts as played as soon as its last tap has started.
    EXPECT_FALSE(InputInjector::playing());
    EXPECT_EQ(fired.size(), 1u);  // the second tap is off the button
    auto traced = Trace::EventsOf("input");
    // The trace has one entry for each script line, not one for each phase of the touch.
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0].details, "tap 100 540");
}

TEST_F(InputScriptPlayTest, DragMovesEachFrameAndReleasesAfterReachingTheEnd) {
    InputInjector::play(InputScript::Parse("0.2 drag 100 100 300 100 0.1\n"));
    runTo(0.2);
    ASSERT_EQ(Input::touchCount, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    std::vector<float> xs;
    std::vector<std::string> phases;
    // The drag covers 200 pixels in 0.1 s, which is five frames of 40 pixels: 140, 180, 220, 260
    // and 300. The sixth frame releases at the end point without moving further, and the seventh
    // has no touch left, so it adds a phase but no position.
    for (int i = 0; i < 7; ++i) {
        tick();
        if (Input::touchCount == 0) {
            phases.push_back("-");
            continue;
        }
        xs.push_back(Input::GetTouch(0).position.x);
        phases.push_back(TouchPhaseName(Input::GetTouch(0).phase));
    }
    std::vector<std::string> expected{"Moved", "Moved", "Moved", "Moved", "Moved", "Ended", "-"};
    EXPECT_EQ(phases, expected);
    ASSERT_EQ(xs.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], 140 + 40 * i, 1e-3) << i;
    EXPECT_FLOAT_EQ(xs[5], 300);
    // The pointer stays where the drag ended even after the touch is gone: 640 - 100 = 540.
    EXPECT_FLOAT_EQ(Input::mousePosition.y, 540);  // y up
}

TEST_F(InputScriptPlayTest, KeysAndTextReachAFocusedField) {
    std::string name = "herd";
    auto* p = GameObject::Create("gui")->AddComponent<GuiProbe>();
    // The field returns the edited text on every frame, so it is stored back each time. Otherwise
    // the next frame would draw the old name and lose what was typed.
    p->draw = [&] { name = GUI::TextField({100, 100, 220, 50}, name, 15); };
    // The first space after "text" only separates the command, and the second one is typed, which
    // gives "herd wolves". With 11 characters it stays under the field's limit of 15.
    InputInjector::play(
        InputScript::Parse("0.04 key Backspace\n"
                           "0.1 tap 150 120\n"
                           "0.12 text  wolves\n"
                           "0.14 key Backspace\n"
                           "0.2 key Space\n"));
    runTo(0.12);
    EXPECT_EQ(name, "herd wolves");  // the early backspace found no focused field
    runTo(0.14);
    EXPECT_EQ(name, "herd wolve");
    runTo(0.2);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // A key event is down for a single frame, and the release is reported on the next.
    tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputScriptPlayTest, TheMousePointerItsButtonsAndTheGyroscope) {
    for (bool gyroscope : {true, false}) {
        SCOPED_TRACE(gyroscope ? "with a gyroscope" : "without one");
        // The second pass needs the clock back at its start, because the script's times are
        // absolute and would otherwise already be over.
        SetUp();
        Gyroscope::SetSupported(gyroscope);
        InputInjector::play(
            InputScript::Parse("0.04 mousemove 100 40\n"
                               "0.06 mousedown 2 200 40\n"
                               "0.1 mouseup 2 220 40\n"
                               "0.12 gyro 10 20 0\n"));
        runTo(0.04);
        // The y of 40 is turned to count upwards, 640 - 40 = 600. Moving the pointer must neither
        // press a button nor make a touch.
        EXPECT_EQ(Input::mousePosition, Vector3(100, 600, 0));
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount, 0);
        runTo(0.06);
        EXPECT_TRUE(Input::GetMouseButtonDown(2));
        // No script line falls on this frame, so the button has to stay held by itself between its
        // press and its release.
        runTo(0.08);
        EXPECT_TRUE(Input::GetMouseButton(2));
        runTo(0.1);
        EXPECT_TRUE(Input::GetMouseButtonUp(2));
        EXPECT_EQ(Input::mousePosition, Vector3(220, 600, 0));
        runTo(0.12);
        // Without a gyroscope the event still plays, but the attitude keeps its neutral value.
        EXPECT_EQ(Input::gyro.attitude, gyroscope ? Quaternion::Euler(10, 20, 0) : Quaternion::identity());
    }
}

}  // namespace
