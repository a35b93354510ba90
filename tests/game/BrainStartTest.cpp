// The map controller's scene start, its screens and popups over time, the location bridge's messages,
// the touch lock and the stages that follow the screen.
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "controllers/HerdMemberRecord.h"
#include "engine/audio/AudioSource.h"
#include "map/models/TileManagerKel.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::TileManagerKel;

// A herd is text: '/' separates the members and '|' the fields of one. The first field is the
// species, so this herd is a single member of species 8, the value the start test reads back from
// alphaAnimalNo.
const std::string kOne = "8|1|0|0||3|0|5|1|1|0|0|1";
// Built from kOne, so it has to stay below it: namespace-scope objects of one source file are
// initialised from top to bottom, and the case tables further down copy these strings.
const std::string kThree = kOne + "/12|3|1|2|Woolly|4|0|20|2|5|1|3|1/14|2|0|0||2|0|7|1|1|0|1|1";

// Trace times are sums of 0.05 s frames and seldom exact, so they are compared within 0.1 ms, far
// less than one frame.
bool near(double a, double b) {
    return std::fabs(a - b) < 1e-4;
}

// Uses load() instead of start() because start() already runs up to the map screen, and the
// loading phase before it is what is checked here.
TEST_F(BrainScene, StartShowsLoadingUntilGroundThenTheMapAndTheTutorialForANewPlayer) {
    load(kOne);
    tick();  // t = 0: the tiles are being read; the first ray finds nothing
    EXPECT_EQ(brain->guiStatus, 0);
    EXPECT_FALSE(brain->mapDetected);
    EXPECT_EQ(brain->touchDistanceMin, 64);
    ASSERT_TRUE(brain->currentDen);
    EXPECT_EQ(brain->currentDen->transform()->position(), Vector3(-3.15f, 0, -1.45f));
    EXPECT_NEAR(brain->currentDen->transform()->localEulerAngles().y, 56, 1e-3);
    EXPECT_EQ(brain->denStatus, 1);

    // The bound lies just under the frame that is wanted: tickUntil tests after each frame, so
    // 0.19 stops at the 0.20 s frame even when the float sum falls slightly short of 0.2.
    tickUntil([&] { return Time::time > 0.19f; }, 1);  // the 0.2 s check finds the built centre tile
    EXPECT_TRUE(brain->mapDetected);
    EXPECT_EQ(brain->guiStatus, 0);
    EXPECT_FALSE(brain->playerModel);

    tickUntil([&] { return brain->guiStatus == 2; }, 2);
    EXPECT_NEAR(Time::time, 0.4, 1e-4);
    ASSERT_TRUE(brain->playerModel);
    EXPECT_EQ(brain->playerModel->transform()->parent(), player()->transform());
    EXPECT_EQ(brain->herdSize, 1);
    EXPECT_EQ(brain->herdPlayerModels.size(), 1u);
    EXPECT_EQ(staticV::alphaAnimalNo, 8);
    EXPECT_TRUE(brain->IsInvoking("insightActivator"));

    // The exact counts matter as much as the texts: a screen or popup set twice during the start
    // would add an event and fail here.
    auto screens = traced("screen");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(near(screens[0].first, 0.0));
    EXPECT_EQ(screens[0].second, "0 loading");
    EXPECT_TRUE(near(screens[1].first, 0.4));
    EXPECT_EQ(screens[1].second, "2 map");
    auto popups = traced("popup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(near(popups[0].first, 0.4));
    EXPECT_EQ(popups[0].second, "4 tutorial");
    EXPECT_EQ(brain->messageStatus, 4);
}

TEST_F(BrainScene, GroundIsFoundAtTheFirstCheckAfterTheCentreTileArrives) {
    // No packaged block: the cache holds every tile but the centre one, which the service sends 1 s in.
    AppPaths::SetStreamingAssetsPath(root / "no-assets");
    const fs::path block = fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
    const fs::path cache = root / "CachedTileData" / "16";
    // The folder must exist before the loop, since copy_file does not create missing parents. The
    // cache lies beside the "data" folder that SetUp names, not inside it, and is filled before
    // load() so that the first frame already finds the tiles.
    fs::create_directories(cache);
    const std::string centre = "buildings_roads_landuse_water_19295_24640";
    for (auto& f : fs::directory_iterator(block))
        if (f.path().filename() != centre) fs::copy_file(f.path(), cache / f.path().filename());
    // The withheld tile's own file is read whole and becomes the body of the scripted reply, so
    // the ground built from the network is the same as from the cache.
    std::ifstream in(block / centre);
    std::stringstream text;
    text << in.rdbuf();

    load(kSixHerd);
    auto* manager = FindObjectOfType<TileManagerKel>();
    ASSERT_NE(manager, nullptr);
    // The address comes from the scene's own manager, so the script can be set only after load().
    // It must also come before the first tick, because a request without a script fails at once.
    net->onUrl(manager->TileUrl(Vector2d(19295, 24640)), ScriptedTransport::Ok(text.str(), 1.0));

    tickUntil([&] { return Time::time > 0.99f; }, 2);
    EXPECT_EQ(brain->guiStatus, 0);  // four checks missed
    tickUntil([&] { return brain->guiStatus == 2; }, 2);
    EXPECT_NEAR(Time::time, 1.2, 1e-4);
    EXPECT_EQ(brain->messageStatus, 0);  // six members: no tutorial
}

// All three sources are empty here: nothing was put in the cache, the packaged folder does not
// exist and the transport has no scripts. Five seconds is over ten times the usual 0.4 s start.
TEST_F(BrainScene, WithoutAnyTileTheLoadingScreenStays) {
    AppPaths::SetStreamingAssetsPath(root / "no-assets");
    load(kSixHerd);
    tickFor(5);
    EXPECT_EQ(brain->guiStatus, 0);
    EXPECT_FALSE(brain->mapDetected);
    EXPECT_FALSE(brain->playerModel);
    EXPECT_TRUE(GUI::drawList().contains("loading.."));
}

struct TutorialCase {
    const char* name;
    std::string herd;
    bool popupAtStart;
};

// Adds a parameter to the scene fixture; each case gets a fresh engine and data folder through
// SetUp and TearDown.
class BrainTutorialStart : public BrainScene, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(BrainTutorialStart, SmallHerdsGetTheTutorialPopupOnPageOne) {
    start(GetParam().herd);
    EXPECT_EQ(brain->messageStatus, GetParam().popupAtStart ? 4 : 0);
    EXPECT_EQ(brain->tutorialStatus, 1);
    // The start sequence opens the tutorial a second time 3 s after the first. Four seconds pass
    // that point, so a large herd is shown to get no late popup either.
    tickFor(4);
    EXPECT_EQ(brain->messageStatus, GetParam().popupAtStart ? 4 : 0);
}

// The last argument turns the case's name into the test's name, which GoogleTest requires to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HerdSizes, BrainTutorialStart,
                         ::testing::Values(TutorialCase{"one", kOne, true},
                                           TutorialCase{"three", kThree, true},
                                           TutorialCase{"six", kSixHerd, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrainScene, ANewPlayersTutorialReturnsToPageOneAfterThreeSecondsUnlessFinished) {
    start(kOne);
    brain->tutorialStatus = 3;                         // the player turned pages
    // start() ends at 0.4 s and the wait lasts 3 s, so the page changes at 3.4 s. Stopping at the
    // first frame past 3.32 leaves the clock at 3.35, one frame before it.
    tickUntil([&] { return Time::time > 3.32f; }, 4);  // 3.35 s
    EXPECT_EQ(brain->tutorialStatus, 3);
    tick();  // 3.4 s: the one wait of the start sequence ends
    EXPECT_EQ(brain->tutorialStatus, 1);
    EXPECT_EQ(brain->messageStatus, 4);
}

TEST_F(BrainScene, ANewPlayersTutorialStaysClosedOnceItsLastPageIsClosed) {
    start(kOne);
    // The flag and the closing go together: closing alone, as the closed_popup case below does,
    // lets the tutorial come back at 3.4 s.
    brain->shownMapTutorial = true;
    brain->setMessageStatus(0);
    tickFor(3.5);
    EXPECT_EQ(brain->messageStatus, 0);
}

// The start sequence's second opening of the tutorial, 3 s after the first: it goes back to page 1
// over the map or over its own page, and leaves whatever the player opened meanwhile alone.
struct ReopenCase {
    const char* name;
    std::function<void(Brain*)> meanwhile;
    int screen, popup, page;  // 3.1 s later
};

// Each case does something between the two openings and then states which screen, popup and page
// must remain.
class TutorialReopen : public BrainScene, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(TutorialReopen, OnlyOverTheMapOrItsOwnPage) {
    start(kOne);
    ASSERT_EQ(brain->messageStatus, 4);
    GetParam().meanwhile(brain);
    tick();
    // 62 frames after the single tick bring the clock from 0.45 to 3.55 s, past the second opening
    // at 3.4 s.
    tickFor(3.1);
    EXPECT_EQ(brain->guiStatus, GetParam().screen);
    EXPECT_EQ(brain->messageStatus, GetParam().popup);
    EXPECT_EQ(brain->tutorialStatus, GetParam().page);
    // The stages follow the screen that stays.
    EXPECT_EQ(on(stage(brain->herdObjects, 0)), GetParam().screen == 4);
    // The map stage is on for screen -1 as well as 2, so the exploration limit still has the map
    // behind it; among these cases only the herd screen turns it off.
    EXPECT_EQ(on(stage(brain->mapObjects, 1)), GetParam().screen != 4);
    EXPECT_FALSE(on(stage(brain->catchObjects, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, TutorialReopen,
    ::testing::Values(ReopenCase{"its_own_page_3", [](Brain* b) { b->tutorialStatus = 3; }, 2, 4, 1},
                      ReopenCase{"closed_popup",
                                 [](Brain* b) {
                                     b->setMessageStatus(0);
                                     b->tutorialStatus = 1;
                                 },
                                 2, 4, 1},
                      ReopenCase{"herd_screen",
                                 [](Brain* b) {
                                     b->setMessageStatus(0);
                                     b->startHerd();
                                 },
                                 4, 0, 1},
                      ReopenCase{"exploration_limit",
                                 [](Brain* b) {
                                     // The tutorial has to be closed first. With a popup open, 51
                                     // tiles would only mark the limit as pending and popup 4
                                     // would stay.
                                     b->setMessageStatus(0);
                                     b->TotalTiles(51);
                                 },
                                 -1, 2, 1},
                      ReopenCase{"energy_popup", [](Brain* b) { b->setMessageStatus(1); }, 2, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrainScene, TheBackgroundMusicIsMadeOnceQuietAndNotLooping) {
    start();
    GameObject* bg = brain->soundBG.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->name, "sound 10 BG");
    EXPECT_TRUE(bg->activeInHierarchy());
    auto* audio = bg->GetComponent<AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->loop);
    EXPECT_FLOAT_EQ(audio->volume, 0.5f);
    EXPECT_TRUE(audio->isPlaying());

    // A reload of the scene finds the kept object instead of making a second one.
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneMap"));
    // The reload builds a new controller, so the fixture's pointer must be fetched again before
    // anything uses it; bg may still be compared because that object outlives the scene.
    brain = FindObjectOfType<Brain>();
    tickUntil([&] { return brain->soundBG; }, 2);
    // Objects waiting for destruction and inactive ones are left out, so a duplicate that removes
    // or disables itself does not count as a second player of the music.
    int copies = 0;
    for (auto& o : Engine::instance().objects())
        if (!o->destroyPending() && o->activeInHierarchy() && o->name == "sound 10 BG") ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(brain->soundBG.get(), bg);
}

TEST_F(BrainScene, TotalTilesAboveFiftyOpensTheExplorationLimitOverNoScreen) {
    start();
    // 50 is the last count without the popup and 51 the first with it. The call goes by method
    // name, as the bridge's messages do, so renaming the method breaks this path without a compile
    // error.
    brain->gameObject()->SendMessage("TotalTiles", 50);
    EXPECT_EQ(staticV::totalTiles, 50);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, 2);
    brain->gameObject()->SendMessage("TotalTiles", 51);
    EXPECT_EQ(brain->messageStatus, 2);
    EXPECT_EQ(brain->guiStatus, -1);

    // The bridge reports the budget every second.
    brain->setMessageStatus(0);
    // Both values are put back because the limit had set the screen to -1, and a report that
    // arrives on -1 without a popup is held back.
    brain->setGuiStatus(2);
    BrainC::totalTiles = 55;
    // The time allows one full reporting period of 1 s and one more frame, whatever the phase of
    // the timer when the count is changed.
    EXPECT_TRUE(tickUntil([&] { return brain->messageStatus == 2; }, 1.05));
    EXPECT_EQ(staticV::totalTiles, 55);
}

struct DeferCase {
    // open brings the controller into a state that holds the limit back, and leave is the player's
    // way out of that state.
    const char* name;
    std::function<void(Brain*)> open, leave;
};

class BrainExplorationLimit : public BrainScene, public ::testing::WithParamInterface<DeferCase> {};

TEST_P(BrainExplorationLimit, WaitsUntilTheScreenOrPopupIsLeft) {
    start();
    GetParam().open(brain);
    tick();
    // Read after a frame has run, so the comparison is with the state the controller settles in,
    // not with the number that open wrote.
    const int screen = brain->guiStatus, popup = brain->messageStatus;
    brain->TotalTiles(51);
    // Several frames, because the pending limit is looked at again as frames pass; it must hold
    // for as long as the state lasts, not just in the call itself.
    tick(3);
    EXPECT_EQ(brain->guiStatus, screen);
    EXPECT_EQ(brain->messageStatus, popup);
    EXPECT_TRUE(brain->maxTilesPending);

    GetParam().leave(brain);
    tick();
    EXPECT_EQ(brain->messageStatus, 2);
    EXPECT_EQ(brain->guiStatus, -1);
    EXPECT_FALSE(brain->maxTilesPending);
    EXPECT_TRUE(on(stage(brain->mapObjects, 1)));
    EXPECT_FALSE(on(stage(brain->herdObjects, 0)));
    EXPECT_FALSE(on(stage(brain->catchObjects, 0)));
}

// endHerd() serves every full screen here, not only the herd's: it sets screen 2 whichever screen
// was open.
const auto backToMap = [](Brain* b) { b->endHerd(); };
const auto closePopup = [](Brain* b) { b->setMessageStatus(0); };

INSTANTIATE_TEST_SUITE_P(
    Screens, BrainExplorationLimit,
    ::testing::Values(DeferCase{"catch", [](Brain* b) { b->setGuiStatus(3); }, backToMap},
                      DeferCase{"herd", [](Brain* b) { b->setGuiStatus(4); }, backToMap},
                      DeferCase{"defeated", [](Brain* b) { b->setGuiStatus(5); }, backToMap},
                      DeferCase{"loading", [](Brain* b) { b->setGuiStatus(0); }, backToMap},
                      DeferCase{"catch_pause", [](Brain* b) { b->setGuiStatus(-1); }, backToMap},
                      DeferCase{"energy_popup", [](Brain* b) { b->setMessageStatus(1); }, closePopup},
                      DeferCase{"tutorial_popup", [](Brain* b) { b->setMessageStatus(4); }, closePopup}),
    [](const auto& info) { return std::string(info.param.name); });

// Popup 2 is always the way on: once the budget is spent a waiting loading screen cannot end by itself.
TEST_F(BrainScene, WithTheBudgetSpentTheExplorationLimitOpensOverTheLoadingScreen) {
    start();
    brain->setGuiStatus(0);
    // Compare the "loading" case above: at 51 the limit waits for the loading screen to end, at 60
    // it opens over it at once and remembers screen 0 in limitScreen.
    brain->TotalTiles(60);
    EXPECT_EQ(brain->messageStatus, 2);
    EXPECT_EQ(brain->limitScreen, 0);
}

// A GPS rebuild with the budget nearly spent loses the ground under the player: the limit opens over
// the loading screen and its reward brings the ground and the map back.
TEST_F(BrainScene, AGpsRebuildIntoASpentBudgetEndsOnTheMapAfterTheReward) {
    start();
    LocationService::UseFixedPosition(40.7127f, -74.0059f);
    // 48 used leaves room for 12 more attempts up to 60. The centre tile's is the 13th, so the
    // ground under the player is the part that is not loaded.
    BrainC::totalTiles = 48;  // the rebuild's attempts 49 to 73: the centre's is the 61st
    brain->brainC->SendMessage("gpsLocation", 2);
    ASSERT_TRUE(tickUntil([&] { return brain->messageStatus == 2; }, 3));
    EXPECT_EQ(brain->guiStatus, -1);
    EXPECT_EQ(brain->limitScreen, 0);
    EXPECT_FALSE(brain->mapDetected);
    brain->requestAdvert(2);
    // The reward returns to the loading screen, not straight to the map; the map follows only when
    // the ground has been found again.
    EXPECT_EQ(brain->guiStatus, 0);
    EXPECT_TRUE(tickUntil([&] { return brain->guiStatus == 2; }, 2));
    EXPECT_TRUE(brain->mapDetected);
    EXPECT_EQ(brain->messageStatus, 0);
}

// The reward gives back the screen the popup was opened over.
TEST_F(BrainScene, TheLimitRewardReturnsToTheScreenItWasOpenedOver) {
    start();
    // These screens let the limit open immediately, unlike 3, 4 and 5, which make it wait.
    for (int screen : {2, 1, 6}) {
        brain->setGuiStatus(screen);
        brain->TotalTiles(55);
        ASSERT_EQ(brain->messageStatus, 2) << screen;
        // At this second report the screen is already -1. Storing it again would replace the
        // remembered screen, and the reward would then lead back to -1.
        brain->TotalTiles(55);  // reopened every second: the screen beneath is kept
        brain->requestAdvert(2);
        EXPECT_EQ(brain->messageStatus, 0) << screen;
        EXPECT_EQ(brain->guiStatus, screen);
    }
}

TEST_F(BrainScene, TheExplorationLimitWaitEndsWhenTheBudgetIsReset) {
    start();
    brain->startHerd();
    brain->TotalTiles(51);
    // The first call left the limit pending under the herd screen. A later count within the budget
    // has to cancel that, or endHerd() would open a popup with nothing left to reward.
    brain->TotalTiles(0);  // the reward reset the budget meanwhile
    brain->endHerd();
    tick(2);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, 2);
}

TEST_F(BrainScene, StagesFollowTheScreenWhileTheTilesKeepRunning) {
    start();
    // stage() gives null for a missing entry and on() reads null as off, so a check for "off"
    // proves little alone; each of the three stages is therefore also seen on once in this test.
    GameObject* mapStage = stage(brain->mapObjects, 1);
    GameObject* herdStage = stage(brain->herdObjects, 0);
    GameObject* catchStage = stage(brain->catchObjects, 0);
    EXPECT_TRUE(on(mapStage));
    EXPECT_FALSE(on(herdStage));
    EXPECT_FALSE(on(catchStage));

    brain->startHerd();
    EXPECT_FALSE(on(mapStage));
    EXPECT_TRUE(on(herdStage));
    EXPECT_FALSE(on(catchStage));

    // The tile manager still follows the player: walking off the centre tile makes new tiles.
    auto* manager = FindObjectOfType<TileManagerKel>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->gameObject()->activeInHierarchy());
    // The start has already counted its own tiles, so only growth from this value shows that the
    // manager is still working behind the herd screen.
    const int before = BrainC::totalTiles;
    player()->transform()->setPosition(Vector3(120, 0, 0));
    tickFor(0.5);
    EXPECT_GT(BrainC::totalTiles, before);

    // A screen number written directly is applied at the next frame.
    brain->guiStatus = 3;
    tick();
    EXPECT_FALSE(on(mapStage));
    EXPECT_FALSE(on(herdStage));
    EXPECT_TRUE(on(catchStage));
    brain->endHerd();
    EXPECT_TRUE(on(mapStage));
    EXPECT_FALSE(on(herdStage));
    EXPECT_FALSE(on(catchStage));
    auto screens = traced("screen");
    // Loading, map, herd and map again make four. The bound is a minimum, so the test does not
    // depend on whether the direct write of 3 is traced too.
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(screens.back().second, "2 map");
}

TEST_F(BrainScene, OverlappingTouchLocksOpenWhenTheFirstEnds) {
    start();
    const double t0 = Time::timeAsDouble;
    // The first lock would end at t0 + 0.35; the second starts at t0 + 0.1 and ends at t0 + 0.3.
    // Input opens at the earlier end, so a new lock does not extend one that is running.
    brain->touchWait(0.35f);
    tick(2);  // t0 + 0.1
    brain->touchWait(0.2f);
    tickUntil([&] { return Time::timeAsDouble > t0 + 0.249; }, 1);
    EXPECT_FALSE(brain->touchWaited);
    tick();  // t0 + 0.3
    EXPECT_NEAR(Time::timeAsDouble, t0 + 0.3, 1e-6);
    EXPECT_TRUE(brain->touchWaited);
    // Moves to t0 + 0.4, past the longer lock's end.
    tick(2);  // the longer lock ends and leaves input open
    EXPECT_TRUE(brain->touchWaited);
}

TEST_F(BrainScene, BytesAreKeptAsWholeNumbersWithinTheIntRange) {
    start();
    // Fractions are cut towards zero, so -2.5 gives -2. Values too large for an int stop at its
    // limits and NaN becomes 0; a plain C++ cast of those would be undefined behaviour.
    const struct {
        float sent;
        int kept;
    } cases[] = {{3.9f, 3},
                 {0, 0},
                 {-2.5f, -2},
                 {1e20f, INT_MAX},
                 {-1e20f, INT_MIN},
                 {std::numeric_limits<float>::infinity(), INT_MAX},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto& c : cases) {
        brain->gameObject()->SendMessage("BrainCbytes", c.sent);
        EXPECT_EQ(brain->totalBytes, c.kept) << c.sent;
    }
    brain->gameObject()->SendMessage("BrainCbytes", 12);  // the bridge sends an int
    EXPECT_EQ(brain->totalBytes, 12);
}

TEST_F(BrainScene, ALocationFailureSwitchesGpsFollowOff) {
    start();
    brain->locationStatus = 1;
    brain->gameObject()->SendMessage("locationFailed", 3);
    EXPECT_EQ(brain->locationStatus, 0);
}

struct MalformedCase {
    const char* name;
    std::string herd;
    int herdSize;
    int alphaSpecies;
};

// Herd texts that are empty, cut short or full of impossible values; the scene must reach the map
// with each of them.
class BrainMalformedHerd : public BrainScene, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(BrainMalformedHerd, TheSceneStillStartsAndTheTextIsKeptUntilRebuilt) {
    start(GetParam().herd);
    // Empty pieces between separators are not members: kOne + "//12|2" has three pieces and gives
    // 2. A short record still counts, so "5|10" is one member of species 5, while an unusable
    // species such as 77 becomes 8.
    EXPECT_EQ(brain->herdSize, GetParam().herdSize);
    EXPECT_EQ(static_cast<int>(brain->herdPlayerModels.size()), GetParam().herdSize);
    EXPECT_EQ(staticV::alphaAnimalNo, GetParam().alphaSpecies);
    ASSERT_TRUE(brain->playerModel);
    // Holds for nonsense health fields too: the maximum never drops below 1 and the current value
    // never exceeds it.
    EXPECT_GE(staticV::alphaHealthMax, 1.0f);
    EXPECT_LE(staticV::alphaHealth, staticV::alphaHealthMax);
    // Reading repairs the members but does not rewrite the stored text; only an empty text is
    // replaced, by the default record.
    EXPECT_EQ(staticV::herdsString,
              GetParam().herd.empty() ? HerdMemberRecord::DefaultRecord() : GetParam().herd);
    // One more second shows that the repaired herd also survives normal frames, not just the
    // start.
    tickFor(1);
    EXPECT_EQ(brain->guiStatus, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BrainMalformedHerd,
    ::testing::Values(MalformedCase{"empty", "", 1, 8}, MalformedCase{"onlySeparator", "/", 1, 8},
                      MalformedCase{"trailingSeparator", kOne + "/", 1, 8},
                      MalformedCase{"doubledSeparator", kOne + "//12|2", 2, 8},
                      MalformedCase{"shortRecord", "5|10", 1, 5},
                      MalformedCase{"notNumbers", "lion|ten|x|y|name|many|far|ok|red|blue|no|none|once", 1,
                                    8},
                      MalformedCase{"outOfRange", "77|-4|-1|99999|n|9|0|-30|0|400|-2|0|-1", 1, 8},
                      MalformedCase{"hugeNumbers", "99999999999|99999999999|0|0||3|0|1e40|1|1|0|0|1", 1, 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
