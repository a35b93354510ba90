// The limit popups and the advert rewards at 960 x 640 (heightScale 2, centre 480, 320): layout,
// buttons and what each reward grants.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/render/TextMesh.h"
#include "map/location/BrainC.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

// Reads popups back through the GUI draw list and presses them through injected input, so layout
// and behaviour are tested from what was really drawn. Tests call start() or load() first, because
// the helpers need a brain in the scene.
class Popups : public BrainScene {
  protected:
    const GUIDrawList& drawn() const { return GUI::drawList(); }
    // Returns null when no button of that style was drawn, which the tests also use to prove a
    // button is absent. Filtering by kind keeps other items of the same style out.
    const GUIDrawItem* button(const std::string& style) const {
        return drawn().findStyle(style, GUIDrawKind::Button);
    }
    int timesPlayed(int sound) const {
        return brain->soundObjs[sound]->GetComponent<AudioSource>()->timesPlayed();
    }
    void tap(const GUIDrawItem* item) {
        // A fatal assertion in a helper leaves only the helper. The calling test carries on, but
        // no tap is sent for a missing button.
        ASSERT_NE(item, nullptr) << drawn().describe();
        InputInjector::tapRect(item->rect);
        tick(2);
    }
    void open(int popup) {
        brain->setMessageStatus(popup);
        // The draw list holds the popup only after a frame has run, so a rectangle must not be
        // read before this tick.
        tick();
    }
    // The texts of the floating-text copies in the scene.
    std::vector<std::string> floatingTexts() const {
        std::vector<std::string> out;
        // Matches on part of the object name, so copies whose names carry extra text are found
        // too.
        for (auto& o : Engine::instance().objects())
            if (o && o->name.find("3D Text") != std::string::npos)
                if (TextMesh* t = o->GetComponentInChildren<TextMesh>(true)) out.push_back(t->text);
        return out;
    }
    bool floated(const std::string& text) const {
        auto all = floatingTexts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(Popups, TheEnergyPopupDrawsItsArtTextAndButtonsOverTheDarkenedMap) {
    start();
    open(1);
    EXPECT_EQ(drawn().findStyle("blackFader")->rect, Rect(0, 0, 960, 640));
    // The two pictures meet at the centre: the first spans 380 to 480, the second 480 to 580.
    EXPECT_EQ(drawn().findStyle("doodleHappy")->rect, Rect(380, 80, 100, 100));
    EXPECT_EQ(drawn().findStyle("pool")->rect, Rect(480, 100, 100, 100));
    EXPECT_EQ(drawn().findStyle("frame2by1")->rect, Rect(260, 200, 440, 200));
    const GUIDrawItem* text = drawn().findContaining("Spirit energy empty!");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, Rect(280, 220, 400, 160));
    EXPECT_EQ(text->styleName, "defaultTextWhiteSmall");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The lines between this opening and the closing advert line are left unchecked.
    EXPECT_EQ(text->text.rfind("Spirit energy empty!\n\nRestore energy by:\n- spirit pools\n", 0), 0u);
    EXPECT_NE(text->text.find("\n- support by viewing reward advert"), std::string::npos);
    EXPECT_EQ(button("deny")->rect, Rect(360, 420, 80, 80));
    EXPECT_EQ(button("accept")->rect, Rect(520, 420, 80, 80));
    // The label is centred under the accept button: 500 + 60 and 520 + 40 both give 560.
    EXPECT_EQ(drawn().find("(support)")->rect, Rect(500, 500, 120, 30));
    // The HUD's top-right buttons are hidden under a popup.
    EXPECT_EQ(button("menu"), nullptr);
}

TEST_F(Popups, DenyClosesWithTheCloseSoundAndATouchLock) {
    start();
    open(1);
    tap(button("deny"));
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(timesPlayed(1), 1);
    // touchWaited is false while touches are locked, and it turns true again within the next
    // quarter second.
    EXPECT_FALSE(brain->touchWaited);
    tickFor(0.25);
    EXPECT_TRUE(brain->touchWaited);
}

TEST_F(Popups, TheEnergyAdvertFillsEnergyToItsMaximumWithFiveSpiritXp) {
    start();
    staticV::spiritEnergy = 3;
    staticV::spiritEnergyMax = 15;
    const int xp = staticV::spiritXP;
    open(1);
    // The fixture's relay answers the request itself, so the reward has arrived by the time the
    // tap's two frames are over.
    tap(button("accept"));
    EXPECT_EQ(timesPlayed(0), 1);
    EXPECT_EQ(staticV::spiritEnergy, 15);
    EXPECT_EQ(staticV::spiritXP, xp + 5);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_TRUE(floated("Restored!"));
    EXPECT_TRUE(floated("5 Spirit xp"));
    // Saved.
    staticV::spiritEnergy = 0;
    // Despite its name, encrypt loads a value and crypt stores one. The field was zeroed just
    // before, so 15 can only have come from the store.
    brain->sl->encrypt(3);
    EXPECT_EQ(staticV::spiritEnergy, 15);
}

TEST_F(Popups, WithoutTheAdvertRelayTheAcceptButtonOnlyClicks) {
    start();
    // Destroyed at once rather than at the end of the frame, so the relay is already gone when
    // accept is pressed.
    ObjectOps::DestroyImmediate(brain->adm.get());
    staticV::spiritEnergy = 3;
    open(1);
    tap(button("accept"));
    EXPECT_EQ(timesPlayed(0), 1);
    EXPECT_EQ(staticV::spiritEnergy, 3);
    EXPECT_EQ(brain->messageStatus, 1);
}

TEST_F(Popups, TheExplorationLimitHidesTheMapAndItsAdvertResetsTheTileBudget) {
    start();
    // A count of 51 is past the budget. The call opens popup 2 by itself and moves guiStatus to
    // -1, which takes the HUD away.
    brain->TotalTiles(51);
    tick();
    EXPECT_EQ(brain->guiStatus, -1);
    EXPECT_EQ(brain->messageStatus, 2);
    // Only the darkening and the popup: no HUD, no deny button.
    EXPECT_EQ(drawn().findStyle("healthBar"), nullptr);
    EXPECT_EQ(button("deny"), nullptr);
    EXPECT_EQ(drawn().findStyle("doodleHappy")->rect, Rect(430, 80, 100, 100));
    EXPECT_EQ(button("accept")->rect, Rect(440, 420, 80, 80));
    EXPECT_EQ(drawn().find("(support)")->rect, Rect(420, 500, 120, 30));
    EXPECT_TRUE(
        drawn().contains("Exploration limit reached!\n\nTo continue:\n- take a break and play later\n- "
                         "support by viewing reward "
                         "advert"));
    // The count is kept in both BrainC and staticV. This one is raised by hand so that its reset
    // to 0 below can be seen.
    BrainC::totalTiles = 51;
    tap(button("accept"));
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(staticV::totalTiles, 0);
    EXPECT_EQ(BrainC::totalTiles, 0);
    EXPECT_TRUE(floated("Limit reset!"));
    // Gives the game two seconds to count again. The popup would reopen here if either total had
    // kept its spent value.
    tickFor(2);
    EXPECT_EQ(brain->messageStatus, 0);
}

TEST_F(Popups, TheStorageAdvertAddsOnePlaceAndSavesIt) {
    start();
    // Ten places under a cap of 50 leave room to grow, so the popup offers the advert. At the cap
    // it shows another text and no accept button.
    staticV::herdMax = 10;
    staticV::herdMaxOverall = 50;
    open(3);
    EXPECT_EQ(drawn().findStyle("frame5by1")->rect, Rect(60, 200, 840, 200));
    EXPECT_EQ(drawn().countStyle("doodleHappy"), 3);
    const GUIDrawItem* text = drawn().findContaining("spirit storage limit reached!");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, Rect(100, 220, 760, 160));
    EXPECT_EQ(
        text->text,
        "spirit storage limit reached!\n\n- go to your herd and abandon a member  (sad sheep icon)\nor\n- "
        "increase spirit storage (by supporting)");
    tap(button("accept"));
    EXPECT_EQ(staticV::herdMax, 11);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_TRUE(floated("Herd increased!"));
    // Clears the field so the reload has to bring back 11. A load that merely raised 0 to the
    // lower limit would give 10.
    staticV::herdMax = 0;
    brain->sl->encrypt(2);
    EXPECT_EQ(staticV::herdMax, 11);
}

TEST_F(Popups, AtTheAbsoluteCapTheStoragePopupOffersOnlyLevellingUp) {
    start();
    // Equal to the cap already counts as full; the maximum need not exceed it.
    staticV::herdMax = staticV::herdMaxOverall;
    open(3);
    EXPECT_EQ(button("accept"), nullptr);
    EXPECT_FALSE(drawn().contains("(support)"));
    EXPECT_TRUE(
        drawn().contains("maximum spirit storage limit reached!\n\n- go to your herd and abandon a member  "
                         "(sad sheep icon)\nor\n- "
                         "increase maximum spirit storage by levelling up"));
    tap(button("deny"));
    EXPECT_EQ(brain->messageStatus, 0);
}

// One popup that only informs. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct NoticeCase {
    const char* name;
    int popup;
    const char* icon;
    const char* text;
};

// Joins the popup helpers with the parameter, so the same test body runs once for each NoticeCase.
class Notices : public Popups, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Notices, ShowTheirIconAndTextAndCloseWithTheirOneButton) {
    start();
    open(GetParam().popup);
    EXPECT_EQ(drawn().findStyle(GetParam().icon)->rect, Rect(430, 80, 100, 100));
    EXPECT_EQ(drawn().findStyle("frame2by1")->rect, Rect(260, 200, 440, 200));
    const GUIDrawItem* text = drawn().find(GetParam().text);
    ASSERT_NE(text, nullptr) << drawn().describe();
    EXPECT_EQ(text->rect, Rect(280, 220, 400, 160));
    EXPECT_EQ(button("accept"), nullptr);
    // With no accept button beside it, deny moves to the centre: 440 + 40 = 480. In the energy
    // popup it starts at 360.
    EXPECT_EQ(button("deny")->rect, Rect(440, 420, 80, 80));
    tap(button("deny"));
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(timesPlayed(1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    WaterAndOffline, Notices,
    ::testing::Values(
        NoticeCase{"water", 10, "doodleHappy",
                   "You cannot be on water when switching Herd Alpha.\n\nFind land, then try again."},
        NoticeCase{"offline", 11, "abandon",
                   "Position reset\nYou reached a part of the map you have not got downloaded.\n\n"
                   "Play online to get more map pieces."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Popups, TheCatchRefillRewardWorksOutsideTheCatchScreenToo) {
    start();
    brain->catchChances = 0;
    brain->showCatchRewardIcon = true;
    // No frame runs between the request and the checks, so the reward is granted inside this call.
    brain->requestAdvert(4);
    EXPECT_EQ(brain->catchChances, brain->catchChancesMax);
    EXPECT_FALSE(brain->showCatchRewardIcon);
    EXPECT_EQ(timesPlayed(9), 1);
}

// Before the alpha exists only the limit reset is granted: the loading screen may be waiting for the
// very tiles it brings. The others stay asked for and are granted when they come again later.
TEST_F(Popups, DuringTheLoadingScreenOnlyTheLimitResetIsGranted) {
    load(kSixHerd);
    tick();
    // Guards the premise: if the alpha had already appeared after one frame, the test would no
    // longer cover the loading screen.
    ASSERT_FALSE(brain->alphaPlayerModel);
    staticV::spiritEnergy = 2;
    const int herdMax = staticV::herdMax;
    brain->catchChances = 0;
    BrainC::totalTiles = 61;
    brain->TotalTiles(61);
    ASSERT_EQ(brain->messageStatus, 2);  // a spent budget opens it over the loading screen
    // All four are asked for and answered at once. Only code 2 is granted and its request cleared;
    // the others change nothing.
    for (int code : {1, 2, 3, 4}) brain->requestAdvert(code);
    EXPECT_EQ(staticV::spiritEnergy, 2);
    EXPECT_EQ(staticV::herdMax, herdMax);
    EXPECT_EQ(brain->catchChances, 0);
    EXPECT_EQ(BrainC::totalTiles, 0);
    EXPECT_EQ(staticV::totalTiles, 0);
    EXPECT_EQ(brain->messageStatus, 0);
    // Closing the popup returns to status 0, the loading screen, and not to status 2 as it does
    // during play.
    EXPECT_EQ(brain->guiStatus, 0);
    EXPECT_FALSE(brain->rewardRequested(2));
    EXPECT_TRUE(brain->rewardRequested(4));

    tickUntil([&] { return brain->alphaPlayerModel; }, 2);
    // No new request is made. The one from the loading screen is still open, so this reply alone
    // refills the chances.
    brain->rewardResult(4);
    EXPECT_EQ(brain->catchChances, brain->catchChancesMax);
}

// A reply grants only what was asked for, once; the herd never grows past its absolute cap.
TEST_F(Popups, RewardsComeOnlyForARequestOfTheirCode) {
    start();
    staticV::spiritEnergy = 2;
    staticV::herdMax = 10;
    brain->catchChances = 0;
    const int xp = staticV::spiritXP;
    for (int code : {1, 2, 3, 4}) brain->rewardResult(code);
    EXPECT_EQ(staticV::spiritEnergy, 2);
    EXPECT_EQ(staticV::herdMax, 10);
    EXPECT_EQ(brain->catchChances, 0);
    EXPECT_EQ(staticV::spiritXP, xp);

    // Asked for 3, answered with 1: still nothing.
    ObjectOps::DestroyImmediate(brain->adm.get());
    // Stands in for the relay so that the request stays open and the test can choose the replies
    // by hand.
    brain->adm = GameObject::Create("quiet relay");  // takes the request, never answers
    brain->requestAdvert(3);
    EXPECT_TRUE(brain->rewardRequested(3));
    brain->rewardResult(1);
    EXPECT_EQ(staticV::spiritEnergy, 2);
    // The wrong reply did not use up the request, so the right one still raises the herd from 10
    // to 11.
    brain->rewardResult(3);
    EXPECT_EQ(staticV::herdMax, 11);
    brain->rewardResult(3);  // a second reply to one request
    EXPECT_EQ(staticV::herdMax, 11);

    staticV::herdMax = staticV::herdMaxOverall;
    brain->requestAdvert(3);
    brain->rewardResult(3);
    EXPECT_EQ(staticV::herdMax, staticV::herdMaxOverall);
    // At the cap the herd stays as it is but the experience is still paid: 5 for the first grant
    // and 5 for this one.
    EXPECT_EQ(staticV::spiritXP, xp + 10);
}

TEST_F(Popups, AnUnknownRewardCodeGrantsNothing) {
    start();
    const int energy = staticV::spiritEnergy, xp = staticV::spiritXP;
    open(1);
    brain->rewardResult(7);
    EXPECT_EQ(staticV::spiritEnergy, energy);
    EXPECT_EQ(staticV::spiritXP, xp);
    // The popup closes only when a reward is granted, so a code nobody knows leaves it open.
    EXPECT_EQ(brain->messageStatus, 1);
}

}  // namespace
