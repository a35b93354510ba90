// The herd screen in the map scene at 960 x 640 (hs = 2): member buttons, stat line by insight, the
// name entry, make-alpha on water, the heart and the popups.
#include "controllers/HerdMemberRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "tests/game/BrainScreenFixture.h"

namespace {

using namespace braintest;

// Tests call open first and then select, since the member buttons and the stat line belong to a
// chosen member. The ASSERT inside open ends only that helper on failure, so the test body would
// carry on.
class HerdScreen : public BrainScreen {
  protected:
    void open(const std::string& herd = kSixHerd) {
        start(herd);
        tick();
        tap(button("herd"));
        tickFor(0.3);
        ASSERT_EQ(brain->guiStatus, 4);
    }
    // Members are numbered from 1 here, as in "2/6", while the two calls take an index from 0:
    // member 2 passes 1. The closing tick redraws the screen, so drawn() and button() read after
    // it show this member.
    void select(int member) {
        brain->herdNoSelected = member;
        brain->getHerdStringArraySelected(member - 1);
        brain->setHerdSelected(member - 1);
        tick();
    }
};

TEST_F(HerdScreen, TheAlphaHasNoAlphaOrAbandonButtonsOtherMembersDo) {
    open();
    select(1);
    EXPECT_EQ(button("alpha"), nullptr);
    EXPECT_EQ(button("abandon"), nullptr);
    ASSERT_NE(button("levelUp"), nullptr);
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
    // The expected figure goes through NumberText so that it is written the way a record writes
    // numbers, whatever maximum the member has.
    const std::string hp = HerdMemberRecord::NumberText(brain->healthBarHerdMax);
    struct Case {
        int insight;
        std::string prefix;
    };
    for (const Case& c : {Case{2, "Hidden"}, Case{3, "HP :" + hp}, Case{5, "HP :" + hp + "  AT:"},
                          Case{20, "HP:" + hp + "  AT:"}}) {
        SCOPED_TRACE(c.insight);
        staticV::insightLevel = c.insight;
        tick();
        // rfind with start 0 matches at the beginning only, so this is a prefix test. It also pins
        // the space in "HP :", which is gone at insight 20.
        EXPECT_EQ(brain->statsHerdText.rfind(c.prefix, 0), 0u) << brain->statsHerdText;
        EXPECT_TRUE(drawn().contains(brain->statsHerdText));
    }
    // The loop ends at insight 20, so this looks at the line of the last case.
    EXPECT_NE(brain->statsHerdText.find("  SP:"), std::string::npos);
}

TEST_F(HerdScreen, DenyRestoresNicknameAndTheEntryHoldsFifteenCharacters) {
    open();
    select(4);  // no nickname
    // The name entry is found by draw order, as the seventh "blank" item; another such item drawn
    // before it would shift the index.
    tap(drawn().withStyle("blank")[6]);
    ASSERT_EQ(brain->inputFieldActive, 1) << drawn().describe();
    const GUIDrawItem* field = drawn().findStyle("defaultTextWhite", GUIDrawKind::TextField);
    ASSERT_NE(field, nullptr) << drawn().describe();
    InputInjector::tapRect(field->rect);
    tick();
    // These are 21 letters, so six have to be dropped to leave the 15 expected below.
    InputInjector::typeText("abcdefghijklmnopqrstu");
    tick(2);
    EXPECT_EQ(brain->inputField.size(), 15u);
    tap(button("deny"));
    EXPECT_EQ(brain->inputFieldActive, 0);
    EXPECT_EQ(brain->inputFieldName, "nickname");
    EXPECT_EQ(played(1), 1);
}

TEST_F(HerdScreen, MakeAlphaOnWaterOpensTheWaterPopupAndLeavesTheHerd) {
    open();
    select(2);
    // A copy taken before the tap, to show that the refused switch leaves the stored herd
    // unchanged.
    const std::string herd = staticV::herdsString;
    brain->walkingOnWater = true;
    tick();
    tap(button("alpha"));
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
    // Five points below the maximum bring the heart back. The gain is then tested as at least 1,
    // not as an exact amount.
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
    tap(button("deny"));
    EXPECT_EQ(brain->messageStatus, 0);
    // Closing a popup locks touches for a moment, so the next tap has to wait until the lock has
    // passed.
    tickFor(0.3);

    brain->canLevelUp = 0;
    tap(button("levelUp"));
    ASSERT_EQ(brain->messageStatus, 9);
    // The hint is tested only while canLevelUp still reads 0 after the tap; otherwise the popup
    // number alone is checked.
    if (brain->canLevelUp == 0) {
        EXPECT_NE(drawn().findContaining("Increase your Captures and Victories"), nullptr)
            << drawn().describe();
    }
}

}  // namespace
