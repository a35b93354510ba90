// The in-map tutorial pages and the interactive tutorial offer at 960 x 640 (heightScale 2).
#include "controllers/HerdMemberRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "tests/game/BrainScreenFixture.h"

namespace {

using namespace braintest;

// Opens the tutorial as a new player would see it, then checks the drawn items and taps the
// buttons found among them. Message status 4 means the tutorial is open and tutorialStatus holds
// its page; pages 1 to 3 share a layout and are tested with parameters, while page 4 has its own
// and closes the tutorial. Changes to the brain's fields show only after a tick has redrawn the
// screen, so drawn items are looked up after it. The last two tests cover message 12, the offer to
// load the interactive tutorial.
class Tutorial : public BrainScreen {
  protected:
    // A new player: one member, so the tutorial opens at the start.
    void startNew() {
        start(HerdMemberRecord::DefaultRecord());
        ASSERT_EQ(brain->messageStatus, 4);
        tick();
    }
};

struct PageCase {
    int page;
    const char* picture;
    const char* opening;  // the start of the page text
};

class TutorialPages : public Tutorial, public ::testing::WithParamInterface<PageCase> {};

TEST_P(TutorialPages, ShowPictureTextAndTurnOnATapOfThePage) {
    startNew();
    // Set directly, so a page is tested without relying on the turns before it.
    brain->tutorialStatus = GetParam().page;
    tick();
    EXPECT_EQ(drawn().findStyle("blackFader")->rect, Rect(0, 0, 960, 640));
    // The whole page is one button, which is why a tap on it turns the page.
    const GUIDrawItem* page = button("blank");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rect, Rect(80, 80, 800, 540));
    EXPECT_EQ(drawn().findStyle(GetParam().picture)->rect, Rect(80, 20, 800, 400));
    EXPECT_EQ(drawn().findStyle("frame4by1")->rect, Rect(80, 370, 800, 240));
    const GUIDrawItem* text = drawn().findContaining(GetParam().opening);
    ASSERT_NE(text, nullptr) << drawn().describe();
    // Searching backwards from position 0 can match only there, so this checks that the text
    // begins with the opening.
    EXPECT_EQ(text->text.rfind(GetParam().opening, 0), 0u);
    EXPECT_EQ(text->rect, Rect(80, 390, 800, 200));
    EXPECT_EQ(text->styleName, "defaultTextWhiteSmall");
    // The first three pages can only be turned; the close button comes with page 4.
    EXPECT_EQ(button("close"), nullptr);

    // A tap outside the page does nothing.
    InputInjector::tapGui(Vector2(940, 630));
    tick(2);
    EXPECT_EQ(brain->tutorialStatus, GetParam().page);
    EXPECT_EQ(brain->messageStatus, 4);

    tap(button("blank"));
    EXPECT_EQ(brain->tutorialStatus, GetParam().page + 1);
    EXPECT_EQ(brain->messageStatus, 4);
    // Counts the tap outside as well: only the page turn made a sound.
    EXPECT_EQ(brain->soundObjs[0]->GetComponent<AudioSource>()->timesPlayed(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    FirstThree, TutorialPages,
    ::testing::Values(PageCase{1, "moveTutorial", "- Use GPS (top left icon) to move your animal"},
                      PageCase{2, "combatTutorial", "- Fight animals by tapping\n5 icons may appear"},
                      PageCase{3, "otherTutorial", "- red bar at bottom of screen is your health"}),
    [](const auto& info) { return "page" + std::to_string(info.param.page); });

TEST_F(Tutorial, PageTextsAreWhole) {
    startNew();
    EXPECT_TRUE(
        drawn().contains("- Use GPS (top left icon) to move your animal using realtime location.\nOr\n- "
                         "Click paths and roads to "
                         "move on the map.\nSpirit walk to access other areas, this uses spirit energy (top "
                         "icons).\n\n- Restore "
                         "spirit energy by clicking pools and catching new animals."));
    // Page 4 is the last one with text.
    brain->tutorialStatus = 4;
    tick();
    EXPECT_TRUE(drawn().contains(
        "- In the herd menu you can change your alpha (wolf icon)\n- release herd members (sheep icon)\n- "
        "edit "
        "animal nicknames and herd name\n\n- switch between animal and spirit form (rabbit and ghost)\n- "
        "customise colours and stickers (paintbrush icon)\n(swipe up/down for colours, left/right for "
        "stickers)\n\n- Click spirit, medicine, combat or insight to view unlock bonuses"));
    // A number past the last page draws no page, yet the message stays open.
    brain->tutorialStatus = 5;
    tick();
    EXPECT_EQ(button("blank"), nullptr);
    EXPECT_EQ(brain->messageStatus, 4);
}

class TutorialClose : public Tutorial, public ::testing::WithParamInterface<const char*> {};

TEST_P(TutorialClose, TheLastPageClosesForGoodByCloseButtonOrTap) {
    startNew();
    brain->tutorialStatus = 4;
    tick();
    // Page 4 sits lower and is less tall than the others, with the close button in the top right
    // corner: 900 + 60 = 960.
    EXPECT_EQ(button("blank")->rect, Rect(80, 120, 800, 400));
    EXPECT_EQ(button("close")->rect, Rect(900, 0, 60, 60));
    EXPECT_EQ(drawn().findStyle("frame2by1")->rect, Rect(80, 120, 800, 400));
    // The text is inset by 40 on all sides: 80 + 40 = 120, 800 - 80 = 720, 400 - 80 = 320.
    EXPECT_EQ(drawn().findContaining("- In the herd menu")->rect, Rect(120, 160, 720, 320));
    tap(button(GetParam()));
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, 2);
    // Back to the first page, while shownMapTutorial records that the tutorial has been seen.
    EXPECT_EQ(brain->tutorialStatus, 1);
    EXPECT_TRUE(brain->shownMapTutorial);
    EXPECT_FALSE(brain->touchWaited);
    // The start sequence's second opening does not bring it back.
    tickFor(4);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(drawn().findStyle("blackFader"), nullptr);
}

// The parameter is both the button to tap and the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Either, TutorialClose, ::testing::Values("close", "blank"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Tutorial, ANewPlayerCanReadAllFourPagesAndReachTheMap) {
    startNew();
    // The button is looked up again in every round because page 4 draws a different one. Three
    // taps turn pages and the fourth closes.
    for (int i = 0; i < 4; ++i) tap(button("blank"));
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_NE(button("menu"), nullptr);
}

TEST_F(Tutorial, TheInteractiveOfferDeclinedLeavesTheMapAsItWas) {
    start();
    brain->setMessageStatus(12);
    tick();
    EXPECT_EQ(drawn().findStyle("doodleHappy")->rect, Rect(380, 80, 100, 100));
    EXPECT_EQ(drawn().findStyle("pool")->rect, Rect(480, 100, 100, 100));
    const GUIDrawItem* text = drawn().find(
        "Load interactive Tutorial?\n\nYou will loose your current position on map if you continue.");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, Rect(280, 220, 400, 160));
    EXPECT_EQ(button("deny")->rect, Rect(360, 420, 80, 80));
    EXPECT_EQ(button("accept")->rect, Rect(520, 420, 80, 80));
    tap(button("deny"));
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, 2);
    // Declining must not load a scene: the map is still the active one.
    EXPECT_EQ(Engine::instance().activeScene(), "SceneMap");
}

TEST_F(Tutorial, TheInteractiveOfferAcceptedLoadsTheTutorialScene) {
    start();
    brain->setMessageStatus(12);
    tick();
    // Drops the scene loads of the start, so that the first entry found below belongs to the tap.
    Trace::Clear();
    tap(button("accept"));
    // The stand-in tutorial scene hands straight back to the map; the load is what counts.
    auto scenes = traced("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front().second, "load SceneTutorial");
}

}  // namespace
