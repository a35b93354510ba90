// The player's way from the map through the menu's interactive tutorial and back, with the tile budget
// as it stands: the tutorial plays from its first page, the map loads again, and a spent budget always
// leaves the limit popup's reward as the way on.
#include <string>

#include "controllers/BrainTutorial.h"
#include "engine/gui/GUIDrawList.h"
#include "map/models/TileManagerKel.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::TileManagerKel;

class MapTutorialRoundTrip : public BrainScene {
  protected:
    void tapButton(const std::string& style, const std::string& caption = "") {
        const GUIDrawItem* b = nullptr;
        for (const GUIDrawItem& item : GUI::drawList().items())
            if (item.kind == GUIDrawKind::Button && item.styleName == style &&
                (caption.empty() || item.text == caption))
                b = &item;
        ASSERT_NE(b, nullptr) << style << " " << caption << "\n" << GUI::drawList().describe();
        InputInjector::tapRect(b->rect);
        tick(2);
    }
    // Menu, "Interactive tutorial", accept: the tutorial scene loads.
    void replayTutorial() {
        tapButton("menu");
        ASSERT_EQ(brain->guiStatus, 1);
        tapButton("frame1by1", "Interactive tutorial");
        ASSERT_EQ(brain->messageStatus, 12);
        tapButton("accept");
        tick();
        ASSERT_EQ(SceneManager::GetActiveSceneName(), "SceneTutorial");
    }
    bool centreBuilt() const {
        auto* tiles = FindObjectOfType<TileManagerKel>();
        if (!tiles) return false;
        auto it = tiles->Tiles.find(Vector2d(19295, 24640));
        return it != tiles->Tiles.end() && it->second && it->second->Data;
    }
};

struct RoundTripCase {
    const char* name;
    int budgetBefore;  // tiles counted on the map before the replay
    bool limitOnReturn;
};

class RoundTrip : public MapTutorialRoundTrip, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, TheTutorialPlaysFromItsFirstPageAndTheMapLoadsAgain) {
    start();
    BrainC::totalTiles = GetParam().budgetBefore;
    replayTutorial();

    auto* bt = FindObjectOfType<BrainTutorial>();
    ASSERT_NE(bt, nullptr);
    tickFor(3);
    EXPECT_EQ(bt->tutorialStatus, 1);
    EXPECT_TRUE(GUI::drawList().findContaining("Movement tutorial:"));
    EXPECT_EQ(BrainC::totalTiles, GetParam().budgetBefore);  // the practice tiles cost nothing
    bt->tutorialStatus = 6;
    tick();
    InputInjector::tapRect(Rect(870, 500, 80, 80));
    tick(3);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "SceneMap");
    brain = FindObjectOfType<Brain>();
    ASSERT_NE(brain, nullptr);

    if (GetParam().limitOnReturn) {
        // The rebuilt square ran into the budget and lost its centre: the loading screen cannot end by
        // itself, so the limit popup opens over it, and its reward brings the ground without an alpha.
        EXPECT_TRUE(tickUntil([&] { return brain->messageStatus == 2; }, 1.5));
        EXPECT_FALSE(centreBuilt());
        EXPECT_FALSE(brain->alphaPlayerModel);
        tick();
        tapButton("accept");
        EXPECT_EQ(brain->messageStatus, 0);
        EXPECT_EQ(brain->guiStatus, 0);  // back to the loading screen it was opened over
    }
    EXPECT_TRUE(tickUntil([&] { return brain->guiStatus == 2; }, 2));
    EXPECT_TRUE(centreBuilt());
    EXPECT_TRUE(brain->alphaPlayerModel);
    tickFor(2);
    EXPECT_NE(brain->messageStatus, 2);
    EXPECT_EQ(brain->guiStatus, 2);
}

INSTANTIATE_TEST_SUITE_P(Budgets, RoundTrip,
                         ::testing::Values(RoundTripCase{"fresh_map", 25, false},
                                           RoundTripCase{"after_a_gps_rebuild", 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
