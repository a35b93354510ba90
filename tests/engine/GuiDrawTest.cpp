// What the draw list records (styles as they were at the call, tint, order), skins and their missing
// styles, the list's life after the frame, and the gui-text trace.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GuiProbe.h"

namespace {

// Holds a skin with four custom styles. The probes point GUI::skin at this member, so changes made
// to the skin during a pass show up in the calls that follow.
class GuiDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHeadlessGui();
        Debug::ClearCaptured();
        Trace::Clear();
        skin.name = "game";
        GUIStyle white("defaultTextWhite");
        white.normal.textColor = Color::white();
        white.alignment = TextAnchor::MiddleCenter;
        white.wordWrap = true;
        white.padding = {2, 2, 1, 1};
        skin.AddStyle(white);
        skin.AddStyle(GUIStyle("frame2by1"));
        skin.AddStyle(GUIStyle("blank"));
        // The order of these calls sets the index in customStyles: "big" is the fourth, so the
        // tests reach it as number 3.
        skin.AddStyle(GUIStyle("big"));
    }
    GuiProbe* probe(std::function<void()> draw) { return GuiProbe::Add(std::move(draw)); }
    void tick() { Engine::instance().tick(0.02); }
    int logLinesWith(const std::string& fragment) {
        int n = 0;
        // Adds 1 for each captured line that contains the fragment, so a line with two matches
        // counts once.
        for (auto& l : Debug::Captured()) n += l.find(fragment) != std::string::npos;
        return n;
    }
    GUISkin skin;
};

TEST_F(GuiDrawTest, EntriesKeepTheValuesSeenAtTheCall) {
    auto tex = std::make_shared<Texture2D>(4, 4, "icon");
    // The scale is 640 / 320 = 2, so the font sizes below become 40 and 14.
    const float hs = 640 / 320.0f;
    probe([&] {
        GUI::skin = &skin;
        GUI::depth = 3;
        // A reference into the skin, not a copy: assigning to it changes what a lookup of "big"
        // finds.
        GUIStyle& big = skin.customStyles[3];
        big.fontSize = static_cast<int>(20 * hs);
        skin.button.fontSize = static_cast<int>(7 * hs);
        // With hs = 2 this is x 480 - 220 = 260, y 320 - 120 = 200, width 440 and height 240.
        GUI::Label({480 - 110 * hs, 320 - 60 * hs, 220 * hs, 120 * hs}, "", "frame2by1");
        GUI::Label({10, 20, 200, 40}, "Spirit", big);
        big.fontSize = 11;  // changed mid-pass: only later entries see it
        GUI::Label({10, 60, 200, 40}, "Level: 3", big);
        // The tint stays in force until it is set again, so the box gets alpha 0.5 and the button
        // after the reset gets 1.
        GUI::color = Color(1, 1, 1, 0.5f);
        GUI::Box({0, 0, 960, 640}, "", "blank");
        GUI::color = Color::white();
        GUI::Button({5, 5, 60, 30}, "Go");
        GUI::Label({0, 100, 300, 20}, "white text", "defaultTextWhite");
        // The negative height is recorded as given, not turned into a positive rect, so whoever
        // draws the list has to handle it.
        GUI::DrawTexture({0, 640, 960, -20}, tex);
    });
    tick();
    const GUIDrawList& list = GUI::drawList();
    // Must be fatal: the checks below index the list up to entry 6.
    ASSERT_EQ(list.size(), 7u) << list.describe();

    const GUIDrawItem& frame = list[0];
    EXPECT_EQ(frame.kind, GUIDrawKind::Label);
    EXPECT_EQ(frame.styleName, "frame2by1");
    EXPECT_EQ(frame.rect, Rect(260, 200, 440, 240));

    const GUIDrawItem* spirit = list.find("Spirit");
    const GUIDrawItem* level = list.find("Level: 3");
    ASSERT_TRUE(spirit && level);
    EXPECT_EQ(spirit->fontSize, 40);
    EXPECT_EQ(level->fontSize, 11);
    EXPECT_EQ(spirit->styleName, "big");
    EXPECT_LT(spirit->order, level->order);
    EXPECT_EQ(spirit->depth, 3);

    const GUIDrawItem* fader = list.findStyle("blank", GUIDrawKind::Box);
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->color.a, 0.5f);

    const GUIDrawItem* go = list.find("Go");
    EXPECT_EQ(go->kind, GUIDrawKind::Button);
    EXPECT_EQ(go->styleName, "button");
    EXPECT_EQ(go->fontSize, 14);
    EXPECT_FLOAT_EQ(go->color.a, 1.0f);

    const GUIDrawItem* white = list.find("white text");
    EXPECT_EQ(white->textColor, Color::white());
    EXPECT_EQ(white->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(white->wordWrap);
    EXPECT_EQ(white->padding, RectOffset(2, 2, 1, 1));

    const GUIDrawItem& texture = list[6];
    EXPECT_EQ(texture.kind, GUIDrawKind::Texture);
    EXPECT_EQ(texture.texture, tex);
    EXPECT_FLOAT_EQ(texture.rect.height, -20);
}

TEST_F(GuiDrawTest, MissingStylesAndCustomIndicesLogOnceAndStillDraw) {
    probe([&] {
        GUI::skin = &skin;
        GUI::Label({0, 0, 10, 10}, "a", "noSuchStyle");
        GUI::Label({0, 0, 10, 10}, "b", "NOSUCHSTYLE");  // names match whatever their case
        // An index past the end is logged and still gives a style that can be written to, so the
        // pass goes on to the next label.
        skin.customStyles[66].fontSize = 14;             // this skin has four custom styles
        GUI::Label({0, 0, 10, 10}, "c", "DEFAULTTEXTWHITE");
    });
    tick();
    // The second pass repeats the same mistakes, which shows that "once" holds across frames and
    // not just within one.
    tick();
    EXPECT_EQ(logLinesWith("no style \"noSuchStyle\""), 1);
    EXPECT_EQ(logLinesWith("no custom style number 66"), 1);
    // An entry with a missing style keeps the name that was asked for, while a style that was
    // found gives its name as spelled in the skin.
    EXPECT_EQ(GUI::drawList().find("a")->styleName, "noSuchStyle");
    EXPECT_EQ(GUI::drawList().find("c")->styleName, "defaultTextWhite");
}

TEST_F(GuiDrawTest, EachPassStartsFromTheBuiltInSkinAndPlainTint) {
    int pass = 0;
    probe([&] {
        ++pass;
        GUI::Label({0, 0, 10, 10}, "first");
        // Changed after the label, so the first pass cannot show them. The checks read the second
        // pass, where any value carried over would appear in the label.
        GUI::skin = &skin;
        GUI::color = Color(1, 0, 0, 0.25f);
        GUI::enabled = false;
        GUI::depth = 9;
    });
    tick();
    tick();
    const GUIDrawItem* first = GUI::drawList().find("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->styleName, "label");
    EXPECT_EQ(first->color, Color::white());
    EXPECT_TRUE(first->enabled);
    EXPECT_EQ(first->depth, 0);
    EXPECT_EQ(pass, 2);
}

TEST_F(GuiDrawTest, TheLastPassStaysReadableAndCallsOutsideAPassAreIgnored) {
    bool show = true;
    GuiProbe* p = probe([&] {
        if (show) GUI::Label({0, 0, 10, 10}, "loading..");
    });
    tick();
    EXPECT_TRUE(GUI::drawList().contains("loading.."));
    EXPECT_FALSE(GUI::inPass());
    // The list of the finished pass must not grow from here, and a Button outside a pass returns
    // false.
    GUI::Label({0, 0, 10, 10}, "stray");  // not in OnGUI
    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "stray"));
    EXPECT_TRUE(GUI::drawList().contains("loading.."));
    EXPECT_FALSE(GUI::drawList().contains("stray"));
    // Two stray calls, one log line: repeated misuse does not flood the log.
    EXPECT_EQ(logLinesWith("only inside OnGUI"), 1);

    show = false;
    // A pass that draws nothing leaves an empty list rather than the one from the frame before.
    tick();
    EXPECT_TRUE(GUI::drawList().empty());
    p->enabled = false;  // a disabled behaviour draws nothing either
    // Set back to true so that the empty list below can only come from the disabled behaviour.
    show = true;
    tick();
    EXPECT_TRUE(GUI::drawList().empty());
}

TEST_F(GuiDrawTest, TraceNotesTextsThatAppear) {
    std::vector<std::string> texts{"Spirit", "Level: 3"};
    probe([&] {
        for (auto& t : texts) GUI::Label({0, 0, 10, 10}, t);
        // An empty text is not reported: the first event lists just the two others.
        GUI::Label({0, 0, 10, 10}, "");
    });
    tick();
    tick();  // same texts: nothing new
    // "Spirit" was already there in the pass before, so just the second text is new. Its line
    // break is written as a backslash and an n, which keeps the event on one line.
    texts = {"Spirit", "Level: 4\nnext"};
    tick();
    texts = {"Spirit"};  // only a disappearance
    tick();
    std::vector<TraceEvent> events = Trace::EventsOf("gui-text");
    // Four ticks give two events, from frames 1 and 3: repeated texts and texts that go away add
    // none.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].details, "\"Spirit\" \"Level: 3\"");
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[1].details, "\"Level: 4\\nnext\"");
    EXPECT_EQ(events[1].frame, 3);
}

}  // namespace
