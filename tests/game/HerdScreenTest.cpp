// The herd screen in the map scene at 960 x 640 (hs = 2): member buttons, stat line by insight, the
// name entry, make-alpha on water, the heart and the popups.
#include <algorithm>

#include "controllers/HerdMemberRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextMesh.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainScreenFixture.h"

namespace {

using namespace braintest;

// The tests open the screen through its real button but choose members directly. Anything read
// from the drawn items needs a tick after a change, because the interface is drawn anew on each
// one.
class HerdScreen : public BrainScreen {
  protected:
    // ASSERT_EQ leaves the function with a bare return when it fails, so this helper has to stay
    // void.
    void open(const std::string& herd = kSixHerd) {
        start(herd);
        tick();
        tap(button("herd"));
        tickFor(0.3);
        ASSERT_EQ(brain->guiStatus, 4);
    }
    // Takes a member number from 1, as the screen shows it, and passes the index from 0 to the
    // record calls. The last tick redraws the buttons for the new member, since the alpha has
    // fewer than the others.
    void select(int member) {
        brain->herdNoSelected = member;
        brain->getHerdStringArraySelected(member - 1);
        brain->setHerdSelected(member - 1);
        tick();
    }
};

// The herd name's 3D text as the player sees it: pixels that change with its text, found by drawing
// the herd stage with and without it. It sits in its tap box at the top, readable, for every member.
TEST_F(HerdScreen, TheHerdNameShowsInItsBoxAtTheTopWhicheverMemberIsShown) {
    open();
    TextMesh* name = brain->herdObjects[2]->GetComponent<TextMesh>();
    ASSERT_NE(name, nullptr);
    RenderTarget shown, hidden;
    shown.resize(960, 640);
    hidden.resize(960, 640);
    const Rect box(380, 0, 200, 80);  // W/2 - 50 hs, 0, 100 hs, 40 hs
    for (int member : {1, 4, 6}) {
        select(member);
        tickFor(1.5);  // the camera glides to the member
        // The short text checks that the name is big enough to read, and the long one that it
        // still fits the 200 pixel width.
        for (const char* text : {"herd", "Silverwood Pack"}) {
            SCOPED_TRACE(std::to_string(member) + " " + text);
            // The text is changed and both pictures are drawn without a tick between them, so the
            // camera and models stay put and only the name's pixels can differ.
            name->text = text;
            SceneRenderer().render(shown);
            name->text.clear();
            SceneRenderer().render(hidden);
            // The bounds start inside out, so the first differing pixel sets all four. If none
            // differs, x1 stays at -1 and the check after the loop reports that nothing was drawn.
            int x0 = 960, y0 = 640, x1 = -1, y1 = -1;
            for (int y = 0; y < 640; ++y)
                for (int x = 0; x < 960; ++x) {
                    const Color32 a = shown.pixel(x, y), b = hidden.pixel(x, y);
                    if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            ASSERT_GE(x1, 0) << "not drawn";
            EXPECT_GE(x0, box.xMin());
            EXPECT_LT(x1, box.xMax());
            EXPECT_GE(y0, box.yMin());
            EXPECT_LT(y1, box.yMax());
            EXPECT_GE(y1 - y0, 16) << "too small to read";
        }
    }
}

TEST_F(HerdScreen, TheAlphaHasNoAlphaOrAbandonButtonsOtherMembersDo) {
    open();
    select(1);
    // A null result means no such button is drawn this frame, so where a button is expected the
    // tests check for null before reading its rectangle.
    EXPECT_EQ(button("alpha"), nullptr);
    EXPECT_EQ(button("abandon"), nullptr);
    ASSERT_NE(button("levelUp"), nullptr);
    // The screen's half-scale of 2 makes the button 60 pixels wide, so it ends exactly at the
    // right edge: 900 + 60 = 960.
    EXPECT_EQ(button("levelUp")->rect, Rect(900, 200, 60, 60));
    EXPECT_TRUE(drawn().contains("1/6"));
    select(2);
    ASSERT_NE(button("alpha"), nullptr);
    EXPECT_EQ(button("alpha")->rect, Rect(800, 0, 60, 60));
    EXPECT_EQ(button("abandon")->rect, Rect(700, 0, 60, 60));
    EXPECT_TRUE(drawn().contains("2/6"));
    EXPECT_TRUE(drawn().contains("Level: 3"));
    EXPECT_TRUE(drawn().contains("Captures: 1"));
    EXPECT_EQ(drawn().withStyle("goldStar").size(), 4u);
}

TEST_F(HerdScreen, TheStatLineFollowsInsight) {
    open();
    select(2);
    const std::string hp = HerdMemberRecord::NumberText(brain->healthBarHerdMax);
    struct Case {
        int insight;
        std::string prefix;
    };
    // More insight shows more: nothing at 2, health at 3, attack as well at 5. At 20 the tag also
    // loses the space before its colon, so the exact spelling of each prefix matters.
    for (const Case& c : {Case{2, "Hidden"}, Case{3, "HP :" + hp}, Case{5, "HP :" + hp + "  AT:"},
                          Case{20, "HP:" + hp + "  AT:"}}) {
        SCOPED_TRACE(c.insight);
        staticV::insightLevel = c.insight;
        tick();
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(brain->statsHerdText.rfind(c.prefix, 0), 0u) << brain->statsHerdText;
        EXPECT_TRUE(drawn().contains(brain->statsHerdText));
    }
    // The loop leaves insight at 20, the level at which this part is expected.
    EXPECT_NE(brain->statsHerdText.find("  SP:"), std::string::npos);
}

TEST_F(HerdScreen, DenyRestoresNicknameAndTheEntryHoldsFifteenCharacters) {
    open();
    select(4);  // no nickname
    // The name boxes are told apart only by their place among the items in the blank style: 5 is
    // the herd name and 6 the nickname. A new blank item drawn before them would shift both
    // numbers.
    tap(drawn().withStyle("blank")[6]);
    ASSERT_EQ(brain->inputFieldActive, 1) << drawn().describe();
    const GUIDrawItem* field = drawn().findStyle("defaultTextWhite", GUIDrawKind::TextField);
    ASSERT_NE(field, nullptr) << drawn().describe();
    // The field has to be tapped and given a tick to take the focus before typed text reaches it.
    InputInjector::tapRect(field->rect);
    tick();
    // These are 21 letters, so the last six must be refused.
    InputInjector::typeText("abcdefghijklmnopqrstu");
    tick(2);
    EXPECT_EQ(brain->inputField.size(), 15u);
    tap(button("deny"));
    EXPECT_EQ(brain->inputFieldActive, 0);
    EXPECT_EQ(brain->inputFieldName, "nickname");
    EXPECT_EQ(played(1), 1);
}

TEST_F(HerdScreen, TheNameEntriesOpenWithTheStoredNamesAndStoreNoPrompt) {
    staticV::herdName = "pack";
    open();
    select(4);  // no nickname
    TextMesh* herdText = brain->herdObjects[2]->GetComponentInChildren<TextMesh>(true);
    ASSERT_NE(herdText, nullptr);
    const std::string memberLabel = brain->herdNameText->text;
    auto openEntry = [&](size_t blank) {
        tap(drawn().withStyle("blank")[blank]);
        ASSERT_NE(brain->inputFieldActive, 0) << drawn().describe();
    };
    auto retype = [&](const std::string& text) {
        InputInjector::tapRect(drawn().findStyle("defaultTextWhite", GUIDrawKind::TextField)->rect);
        tick();
        // Twenty backspaces are more than the 15 characters an entry can hold, so the old text is
        // always gone before the new is typed.
        InputInjector::typeText(std::string(20, '\b') + text);
        tick(2);
    };

    // The herd name: the entry opens with it, a denied edit leaves it, an accepted one stores it.
    openEntry(5);
    EXPECT_EQ(brain->inputField, "pack");
    retype("wolves");
    tap(button("deny"));
    EXPECT_EQ(staticV::herdName, "pack");
    // Opening the entry again shows that the denied text is not carried over either.
    openEntry(5);
    EXPECT_EQ(brain->inputField, "pack");
    tap(button("accept"));
    EXPECT_EQ(staticV::herdName, "pack");
    openEntry(5);
    retype("Wolves");
    tap(button("accept"));
    // Accepted names are put into lower case, so "Wolves" is kept as "wolves" in memory, in the
    // saved preferences and on the 3D text.
    EXPECT_EQ(staticV::herdName, "wolves");
    EXPECT_EQ(PlayerPrefs::GetString(SaveLoad::kHerdNameKey, ""), "wolves");
    EXPECT_EQ(herdText->text, "wolves");
    // Both names are typed through the same entry, so accepting a herd name must not end up on the
    // selected member's label.
    EXPECT_EQ(brain->herdNameText->text, memberLabel);

    // Without a herd name the entry shows the prompt, which accepted stays no name.
    staticV::herdName = "";
    // The name was cleared directly, so the herd is set up again before the entry is opened.
    brain->setupHerdCharacters();
    tick();
    openEntry(5);
    EXPECT_EQ(brain->inputField, "herd");
    tap(button("accept"));
    EXPECT_EQ(staticV::herdName, "");
    EXPECT_EQ(herdText->text, "herd");

    // The member without a nickname: the prompt accepted stays empty.
    openEntry(6);
    EXPECT_EQ(brain->inputField, "nickname");
    tap(button("accept"));
    EXPECT_EQ(HerdMemberRecord::Text(brain->herdStringArray, HerdMemberRecord::Nickname), "");
    // Index 3 is member 4. The edit has to leave both the split fields and the herd's own array of
    // records right, or a later rebuild could bring back the wrong text.
    EXPECT_EQ(HerdMemberRecord::SplitFields(brain->herdStringArrayAll[3])[HerdMemberRecord::Nickname], "");
    EXPECT_EQ(brain->herdNameText->text, "nickname");
    openEntry(6);
    retype("Spot");
    tap(button("accept"));
    EXPECT_EQ(HerdMemberRecord::SplitFields(brain->herdStringArrayAll[3])[HerdMemberRecord::Nickname],
              "spot");
    EXPECT_EQ(brain->herdNameText->text, "spot");
}

TEST_F(HerdScreen, MakeAlphaOnWaterOpensTheWaterPopupAndLeavesTheHerd) {
    open();
    select(2);
    const std::string herd = staticV::herdsString;
    brain->walkingOnWater = true;
    tick();
    tap(button("alpha"));
    // On water the tap is turned into a message, and the herd text compared below must be the one
    // copied before the tap.
    EXPECT_EQ(brain->messageStatus, 10);
    EXPECT_EQ(staticV::herdsString, herd);
    EXPECT_EQ(played(9), 1);
}

TEST_F(HerdScreen, AFullMemberShowsNoHeartAHurtOneHealsAndStores) {
    open();
    select(2);
    brain->healthBarHerd = brain->healthBarHerdMax;
    tick();
    EXPECT_EQ(button("heartLife"), nullptr);
    // Five points below the maximum leaves room for the heal, so the gain of at least 1 is not
    // hidden by the upper limit.
    brain->healthBarHerd = brain->healthBarHerdMax - 5;
    staticV::medicineLevel = 3;
    tick();
    ASSERT_NE(button("heartLife"), nullptr);
    EXPECT_EQ(button("heartLife")->rect, Rect(900, 580, 60, 60));
    const float before = brain->healthBarHerd;
    tap(button("heartLife"));
    EXPECT_GE(brain->healthBarHerd, before + 1);
    EXPECT_EQ(played(20), 1);
}

TEST_F(HerdScreen, TheAbandonQuestionAndTheLevelUpPopup) {
    open();
    select(2);
    tap(button("abandon"));
    EXPECT_EQ(brain->messageStatus, 6);
    EXPECT_TRUE(drawn().contains("Abandon this herd member?"));
    // Answering no only closes the question. The short wait after it lets the popup finish before
    // the next button is tapped.
    tap(button("deny"));
    EXPECT_EQ(brain->messageStatus, 0);
    tickFor(0.3);

    brain->canLevelUp = 0;
    tap(button("levelUp"));
    ASSERT_EQ(brain->messageStatus, 9);
    // The hint belongs to a member who cannot level up yet, so it is expected only if canLevelUp
    // is still 0 after the tap.
    if (brain->canLevelUp == 0) {
        EXPECT_NE(drawn().findContaining("Increase your Captures and Victories"), nullptr)
            << drawn().describe();
    }
}

}  // namespace
