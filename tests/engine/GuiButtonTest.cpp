// Button press rules, text fields and a press handler that sends messages in the middle of a pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "tests/support/GuiProbe.h"

namespace {

// Every test starts from a reset headless GUI. A test draws through a probe whose function runs in
// the OnGUI pass, injects input, and then ticks; one tick is one frame with one pass.
class GuiButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHeadlessGui();
        Debug::ClearCaptured();
    }
    GuiProbe* probe(std::function<void()> draw) { return GuiProbe::Add(std::move(draw)); }
    void tick() { Engine::instance().tick(0.02); }
    // GUI point (y down) to input space.
    static Vector2 at(float x, float y) { return InputInjector::fromGui({x, y}); }
};

// One button at GUI (100, 100, 200, 50); each case injects per frame and lists the frames that fire.
TEST_F(GuiButtonTest, PressRules) {
    using Frame = std::function<void()>;
    // One row of the table: frames[i] injects input just before tick i, and an empty function lets
    // a frame pass without new input.
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<int> fires;  // frame indices (0-based) in which Button returned true
        // Used by the rows that give no rect. The mirrored row runs from x 300 back to 100 and
        // from y 150 back to 50, so its tap at (120, 60) is inside.
        Rect rect{100, 100, 200, 50};
    };
    // The button spans x 100 to 300 and y 100 to 150: in and in2 are two different points inside
    // it, out is outside.
    const Vector2 in = at(150, 120), in2 = at(290, 140), out = at(50, 50);
    // A press fires in the frame of its release, provided that both down and up were inside;
    // leaving in between does no harm. Of two taps queued together the second waits until the
    // first touch has ended, hence frames 0 and 2 rather than 0 and 1.
    const std::vector<Case> cases = {
        {"tap inside, down and up in one frame", {[&] { InputInjector::tap(in); }, [] {}, [] {}}, {0}},
        {"down, held, up inside later",
         {[&] { InputInjector::press(in); }, [] {}, [&] { InputInjector::release(in2); }, [] {}},
         {2}},
        {"down outside, up inside",
         {[&] { InputInjector::press(out); }, [&] { InputInjector::release(in); }},
         {}},
        {"down inside, up outside",
         {[&] { InputInjector::press(in); }, [&] { InputInjector::release(out); }},
         {}},
        {"dragged out and back before the release",
         {[&] { InputInjector::press(in); }, [&] { InputInjector::move(out); },
          [&] { InputInjector::move(in2); }, [&] { InputInjector::release(in2); }},
         {3}},
        {"cancelled touch",
         {[&] { InputInjector::press(in); }, [&] { InputInjector::cancel(in); }, [] {}},
         {}},
        {"two taps queued in one frame fire in two frames",
         {[&] {
              InputInjector::tap(in);
              InputInjector::tap(in);
          },
          [] {}, [] {}, [] {}},
         {0, 2}},
        {"mouse click with the mouse standing in for a finger",
         {[&] { InputInjector::click(0, in); }, [] {}, [] {}},
         {0}},
        {"right mouse button does not press", {[&] { InputInjector::click(1, in); }, [] {}}, {}},
        {"mirrored rect (negative sizes)",
         {[&] { InputInjector::tap(at(120, 60)); }, [] {}},
         {0},
         Rect(300, 150, -200, -100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous row's probe, whose function refers to locals of a loop pass
        // that is over.
        Engine::reset();
        std::vector<int> fired;
        int frame = 0;
        probe([&] {
            if (GUI::Button(c.rect, "OK")) fired.push_back(frame);
        });
        // The loop counts with the outer variable because the probe's function captured it by
        // reference and records it. Input goes in before the tick, so that this frame's pass sees
        // it.
        for (frame = 0; frame < static_cast<int>(c.frames.size()); ++frame) {
            c.frames[frame]();
            tick();
        }
        EXPECT_EQ(fired, c.fires);
    }
}

TEST_F(GuiButtonTest, FirstDrawnControlUnderThePointerTakesThePress) {
    std::vector<std::string> fired;
    probe([&] {
        GUI::Label({0, 0, 960, 640}, "backdrop");  // labels and boxes take no input
        GUI::Box({0, 0, 960, 640}, "");
        // A disabled button is still drawn but lets the press through. It covers the whole screen
        // and comes first, so it would otherwise win each of the taps below.
        GUI::enabled = false;
        if (GUI::Button({0, 0, 960, 640}, "disabled")) fired.push_back("disabled");
        GUI::enabled = true;
        // A spans x 100 to 300 and y 100 to 200, B x 200 to 400 and y 150 to 250. Both contain
        // (250, 175), and A wins because it is drawn first; (350, 225) is right of A and goes to
        // B.
        if (GUI::Button({100, 100, 200, 100}, "A")) fired.push_back("A");
        if (GUI::Button({200, 150, 200, 100}, "B")) fired.push_back("B");
        // Drawn last, so it receives what the buttons above leave over.
        if (GUI::Button({0, 0, 960, 640}, "", "blank")) fired.push_back("blank");
    });
    InputInjector::tapGui({250, 175});  // A and B overlap here
    tick();
    tick();  // the touch ends
    EXPECT_EQ(fired, std::vector<std::string>{"A"});
    fired.clear();
    InputInjector::tapGui({350, 225});  // B only
    tick();
    tick();
    EXPECT_EQ(fired, std::vector<std::string>{"B"});
    fired.clear();
    InputInjector::tapGui({800, 600});  // only the full-screen button
    // Just one tick here: the checks below need the draw list of the pass that took the press, and
    // another tick would replace it.
    tick();
    EXPECT_EQ(fired, std::vector<std::string>{"blank"});
    const GUIDrawItem* blank = GUI::drawList().findStyle("blank");
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->pressed);
    EXPECT_FALSE(GUI::drawList().find("disabled")->enabled);
}

// A screen whose button handler sends a message to another object, whose receiver sends one back; the
// pass goes on drawing after the handler and shows the state it changed.
class MenuScreen : public Behaviour {
  public:
    bool menuOpen = false;
    int opened = 0;
    ObjectRef<GameObject> controller;
    // Reached by name through the message table, in the middle of this object's own OnGUI.
    void noteOpened() {
        ++opened;
        menuOpen = true;
    }
    void OnGUI() override {
        GUI::Label({0, 0, 100, 20}, "before");
        // Button comes first in the condition, so it is drawn even without a controller.
        // SendMessage returns after the receivers have run, so menuOpen is already changed when
        // the next label reads it.
        if (GUI::Button({10, 10, 100, 40}, "Menu") && controller) controller->SendMessage("openMenu");
        GUI::Label({0, 60, 100, 20}, menuOpen ? "menu open" : "menu closed");
        GUI::Label({0, 80, 100, 20}, "after");
    }
    FENWISP_MESSAGES();
};
const MessageTable* MenuScreen::messageTable() const {
    // Built at the first call and shared by all instances. The string is the name that SendMessage
    // looks up, so it must match the sender's spelling.
    static const MessageTable table{{"noteOpened", &MenuScreen::noteOpened}};
    return &table;
}

// The other half of the round trip: it answers the screen's message with one of its own while the
// screen is still inside its button handler.
class MenuController : public Behaviour {
  public:
    ObjectRef<GameObject> screen;
    int calls = 0;
    void openMenu() {
        ++calls;
        if (screen) screen->SendMessage("noteOpened");
    }
    void OnGUI() override { GUI::Label({0, 100, 100, 20}, "controller drawn"); }
    FENWISP_MESSAGES();
};
const MessageTable* MenuController::messageTable() const {
    static const MessageTable table{{"openMenu", &MenuController::openMenu}};
    return &table;
}

TEST_F(GuiButtonTest, HandlerSendsMessagesMidPassAndThePassGoesOn) {
    GameObject* screenObj = GameObject::Create("screen");
    GameObject* controllerObj = GameObject::Create("controller");
    auto* screen = screenObj->AddComponent<MenuScreen>();
    auto* controller = controllerObj->AddComponent<MenuController>();
    screen->controller = controllerObj;
    controller->screen = screenObj;
    tick();
    EXPECT_TRUE(GUI::drawList().contains("menu closed"));

    // Inside the Menu button, which spans x 10 to 110 and y 10 to 50.
    InputInjector::tapGui({50, 30});
    tick();
    EXPECT_EQ(controller->calls, 1);
    EXPECT_EQ(screen->opened, 1);
    // The pass that took the press already shows "menu open", and both the rest of the screen and
    // the second object are still drawn.
    std::vector<std::string> expected{"before", "Menu", "menu open", "after", "controller drawn"};
    EXPECT_EQ(GUI::drawList().texts(), expected) << GUI::drawList().describe();

    tick();  // no new press: nothing fires again
    EXPECT_EQ(controller->calls, 1);
}

TEST_F(GuiButtonTest, TextFieldFocusTypingAndLimit) {
    std::string name = "herd";
    std::string other = "x";
    probe([&] {
        // The field keeps no text of its own for the caller: it returns the edited text, which is
        // stored and passed in again in the next pass. The number is the limit in characters.
        name = GUI::TextField({100, 100, 220, 50}, name, 15, "defaultTextWhite");
        other = GUI::TextField({100, 200, 220, 50}, other, 3);
        GUI::Button({500, 100, 50, 50}, "accept");
    });
    // Text typed without a focused field is dropped, not kept: it does not turn up when the field
    // gets the focus below.
    InputInjector::typeText("ignored");  // nothing has the focus yet
    tick();
    EXPECT_EQ(name, "herd");
    EXPECT_FALSE(GUI::hasTextFocus());

    InputInjector::tapGui({150, 120});
    // "herd" has 4 characters, so 11 of these fit, up to and including the space after "wolves".
    // The press is handled before the text, so none of it is lost.
    InputInjector::typeText(" of wolves and more");  // typed in the frame of the focusing press
    tick();
    EXPECT_EQ(name, "herd of wolves ");  // 15 characters at most
    EXPECT_TRUE(GUI::drawList().find("herd of wolves ")->focused);

    InputInjector::key(KeyCode::Backspace);
    tick();
    EXPECT_EQ(name, "herd of wolves");
    // The two backspaces turn "herd of wolves" into "herd of wolv", then XY is added, giving 14
    // characters.
    InputInjector::typeText("\b\bXY\n");  // backspaces in the text, a return is not text
    tick();
    EXPECT_EQ(name, "herd of wolvXY");

    // Another field takes the focus; characters count as characters, not bytes.
    InputInjector::tapGui({150, 220});
    tick();
    InputInjector::typeText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three e-acute after "x": only two fit
    tick();
    // Three characters but five bytes; a limit counted in bytes would have stopped after the first
    // accent.
    EXPECT_EQ(other, "x\xC3\xA9\xC3\xA9");
    EXPECT_EQ(name, "herd of wolvXY");

    // A press on a button ends the focus.
    InputInjector::tapGui({520, 120});
    tick();
    InputInjector::typeText("zz");
    tick();
    EXPECT_EQ(other, "x\xC3\xA9\xC3\xA9");
    EXPECT_FALSE(GUI::hasTextFocus());
}

TEST_F(GuiButtonTest, FocusEndsWhenTheFieldIsNoLongerDrawn) {
    bool entryOpen = true;
    std::string text;
    probe([&] {
        if (entryOpen) text = GUI::TextField({0, 0, 200, 40}, text, 15);
    });
    InputInjector::tapGui({10, 10});
    tick();
    EXPECT_TRUE(GUI::hasTextFocus());
    entryOpen = false;
    // A pass in which the focused field is not drawn ends the focus.
    tick();
    EXPECT_FALSE(GUI::hasTextFocus());
    entryOpen = true;
    // Drawing the field again does not bring the focus back; it takes a new press, so this text
    // goes nowhere.
    InputInjector::typeText("late");
    tick();
    EXPECT_EQ(text, "");
}

}  // namespace
