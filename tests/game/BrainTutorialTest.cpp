// The tutorial scene on the simulated clock at 960 x 640 (hs = 2): the pages, road practice, the spirit
// pool, spirit walks, the last arrow that stores the tutorial and opens the map, and the energy limits.
#include <gtest/gtest.h>

#include <string>

#include "controllers/BrainTutorial.h"
#include "controllers/HerdMemberRecord.h"
#include "engine/render/Camera.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

// One herd record has thirteen fields split by "|", and the fifth, the nickname, is empty here.
// Records are split by "/", so a string without one is a herd of one.
const std::string kOneHerd = "8|1|0|0||3|0|5|1|4|0|0|1";
// At hs = 2 this works out as 960 - 90 = 870 and 640 - 140 = 500, with sides of 80.
const Rect kArrow{870, 500, 80, 80};  // (W - 45 hs, H - 70 hs, 40 hs, 40 hs)

class BrainTutorialTest : public braintest::BrainScene {
  protected:
    // Loads the scene and runs it past the loading page, for at most 3 s, until guiStatus is 2.
    // The ASSERT macros need a function that returns void, so the result is handed over in bt.
    void startTutorial() {
        staticV::herdsString = kOneHerd;
        ASSERT_TRUE(Engine::instance().loadSceneNow("SceneTutorial"));
        bt = FindObjectOfType<BrainTutorial>();
        ASSERT_NE(bt, nullptr);
        tickUntil([&] { return bt->guiStatus == 2; }, 3);
        ASSERT_EQ(bt->guiStatus, 2);
    }
    // The GUI point over a world point.
    Vector2 over(Vector3 world) const {
        Camera* cam = bt->mainCamera->GetComponent<Camera>();
        // Screen points count y up from the bottom and GUI points count it down from the top,
        // hence the flip: at height 640 a screen y of 100 becomes 540.
        const Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2(s.x, static_cast<float>(Screen::height) - s.y);
    }
    // Projects the point anew for each tap, because the camera may have moved since the last one.
    // The frames and the quarter second afterwards let the tap take effect before the caller
    // checks anything.
    void tapWorld(Vector3 world) {
        InputInjector::tapGui(over(world));
        tick(2);
        tickFor(0.25);
    }
    void tapArrow() {
        InputInjector::tapRect(kArrow);
        tick(2);
    }
    Vector3 road() const {
        return GameObject::Find("practice Road")->transform()->position() + Vector3(0, 0.05f, 0);
    }
    // Practice ground to the right of the avatar as the camera sees it, clear of the avatar itself.
    Vector3 ground() const {
        // The camera's right vector is flattened and then normalized, so the tap lands 2.5 units
        // away along the ground however the camera is tilted.
        Vector3 right = bt->mainCamera->transform()->right();
        right.y = 0;
        return bt->playerObject->transform()->position() + right.normalized() * 2.5f + Vector3(0, -0.1f, 0);
    }
    Vector3 pool() const {
        return GameObject::Find("1 Energy Pool")->transform()->position() + Vector3(0, 0.15f, 0);
    }
    bool drawnContaining(const std::string& t) const { return GUI::drawList().findContaining(t) != nullptr; }

    // Null until a test has loaded the scene. The tap and ground helpers read the camera or the
    // avatar through it, so the load must come first. No test reads it after the map has opened.
    BrainTutorial* bt = nullptr;
};

// Loads the scene itself instead of calling startTutorial, which would run past the loading page
// checked here. The steps depend on each other: each tap starts from the tutorialStatus the one
// before it left.
TEST_F(BrainTutorialTest, WholeWalkThroughStoresTheTutorialAndOpensTheMap) {
    staticV::herdsString = kOneHerd;
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneTutorial"));
    bt = FindObjectOfType<BrainTutorial>();
    EXPECT_TRUE(staticV::tutorialScene);
    tick();
    EXPECT_EQ(bt->guiStatus, 0);
    EXPECT_NE(GUI::drawList().find("loading.."), nullptr);
    EXPECT_EQ(bt->touchRange, 6);
    tickUntil([&] { return bt->guiStatus == 2; }, 3);
    EXPECT_EQ(bt->messageStatus, 4);
    EXPECT_EQ(bt->tutorialStatus, 1);
    tick();
    const GUIDrawItem* text = GUI::drawList().find(BrainTutorial::PageText(1));
    ASSERT_NE(text, nullptr);
    // The text sits 10 pixels inside its frame on every side: 20 + 10 = 30, 420 + 10 = 430, 700 -
    // 20 = 680 and 200 - 20 = 180.
    EXPECT_EQ(text->rect, Rect(30, 430, 680, 180));
    EXPECT_EQ(GUI::drawList().findStyle("frame4by1")->rect, Rect(20, 420, 700, 200));
    // One empty icon for each point of the tutorial's energy limit, which is 15.
    EXPECT_EQ(GUI::drawList().withStyle("spiritEnergyEmpty").size(), 15u);

    tapArrow();
    EXPECT_EQ(bt->tutorialStatus, 2);
    EXPECT_EQ(bt->messageStatus, 0);
    // Three road walks, then the fourth opens the spirit-energy page.
    for (int i = 1; i <= 3; ++i) {
        tapWorld(road());
        EXPECT_EQ(bt->movePresses, i);
        EXPECT_EQ(bt->tutorialStatus, 2);
    }
    tapWorld(road());
    EXPECT_EQ(bt->tutorialStatus, 3);
    EXPECT_EQ(bt->messageStatus, 4);
    // The count starts again at zero, because the spirit walks further down use the same counter.
    EXPECT_EQ(bt->movePresses, 0);
    EXPECT_FALSE(bt->mapObjects[0]->activeSelf());
    EXPECT_TRUE(bt->mapObjects[4]->activeSelf());
    // Without a parent it no longer moves or switches off with another object.
    EXPECT_EQ(bt->mapObjects[4]->transform()->parent(), nullptr);
    EXPECT_TRUE(drawnContaining("Spirit Energy:"));

    tapArrow();
    EXPECT_EQ(bt->tutorialStatus, 4);
    // Without energy a spirit walk is refused and the page shows again.
    tapWorld(ground());
    // The refusal goes back one step, from 4 to 3, so the arrow has to be tapped again before the
    // pool.
    EXPECT_EQ(bt->tutorialStatus, 3);
    EXPECT_EQ(bt->messageStatus, 4);
    tapArrow();
    tapWorld(pool());
    EXPECT_EQ(bt->tutorialStatus, 5);
    EXPECT_EQ(bt->spiritEnergyTutorial, 10);
    EXPECT_FALSE(bt->mapObjects[6]->activeSelf());
    EXPECT_EQ(staticV::spiritEnergy, 10);  // the saved energy is left alone

    for (int i = 1; i <= 4; ++i) {
        tapWorld(ground());
        EXPECT_EQ(bt->movePresses, i);
        EXPECT_TRUE(bt->spiritWalking);
        // Gives the walk time to finish, so that the next tap starts a new one.
        tickFor(1.5);
    }
    // Each walk costs one point: 10 - 4 = 6.
    EXPECT_EQ(bt->spiritEnergyTutorial, 6);
    // Taken before the fifth tap. If the guide is still exactly here afterwards, the tap only
    // moved the tutorial on.
    const Vector3 target = bt->playerGuider->transform()->position();
    tapWorld(ground());
    EXPECT_EQ(bt->tutorialStatus, 6);
    EXPECT_EQ(bt->playerGuider->transform()->position(), target);  // no walk
    EXPECT_TRUE(drawnContaining("Movement tutorial completed."));

    tapArrow();
    tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneMap");
    EXPECT_EQ(staticV::tutorialStatus, 1);
    // Cleared in memory first, so the 1 expected below can only come from the call that follows
    // and not from a value left over.
    staticV::tutorialStatus = 0;
    SaveLoad sl;
    sl.encrypt(19);
    EXPECT_EQ(staticV::tutorialStatus, 1);
}

// Both ends are passed on purpose: 10 + 10 stops at 15, and 15 - 40 stops at 0.
TEST_F(BrainTutorialTest, EnergyStaysWithinItsLimitsAndIsNotSaved) {
    startTutorial();
    bt->spiritEnergyUp(10);
    bt->spiritEnergyUp(10);
    EXPECT_EQ(bt->spiritEnergyTutorial, 15);
    bt->spiritEnergyUp(-40);
    EXPECT_EQ(bt->spiritEnergyTutorial, 0);
    EXPECT_EQ(staticV::spiritEnergy, 10);
}

TEST_F(BrainTutorialTest, RoadTapsOutsideRoadPracticeDoNotCount) {
    startTutorial();
    // Jumps straight to a later step with no page open, so only the step can be the reason that
    // the road tap is not counted.
    bt->tutorialStatus = 5;
    bt->messageStatus = 0;
    tapWorld(road());
    EXPECT_EQ(bt->movePresses, 0);
    EXPECT_EQ(bt->tutorialStatus, 5);
}

TEST_F(BrainTutorialTest, TileBudgetLeavesTheArrowToTheMap) {
    startTutorial();
    // SendMessage finds the method by its name. The tutorial is still at its start here, yet the
    // arrow must lead to the map.
    bt->gameObject()->SendMessage("TotalTiles", 51);
    EXPECT_EQ(bt->guiStatus, -1);
    EXPECT_EQ(bt->messageStatus, 2);
    tapArrow();
    tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneMap");
}

// A new player: the first choice stores a one-record herd, the tutorial leads to the map with it.
TEST_F(BrainTutorialTest, NewPlayerEndsUpOnTheMapWithTheChosenHerd) {
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneSpirit"));
    tickFor(1.2);
    InputInjector::tapGui(Vector2(480, 100));  // start the run
    tick(2);
    tickFor(0.3);
    InputInjector::tapGui(Vector2(480, 100));  // stop it
    tick(2);
    tickFor(0.3);
    InputInjector::tapGui(Vector2(600, 280));  // accept
    tick(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "SceneTutorial");
    // A copy, so the later comparisons show whether the tutorial or the change of scene altered
    // the herd.
    const std::string herd = staticV::herdsString;
    EXPECT_EQ(HerdMemberRecord::SplitHerd(herd).size(), 1u);
    bt = FindObjectOfType<BrainTutorial>();
    ASSERT_NE(bt, nullptr);
    tickUntil([&] { return bt->guiStatus == 2; }, 3);
    EXPECT_EQ(bt->herdsStringTutorial, herd);
    // Skips to the last step. The frame after it lets that step be drawn before the arrow is
    // tapped.
    bt->tutorialStatus = 6;
    tick();
    tapArrow();
    tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneMap");
    EXPECT_EQ(staticV::herdsString, herd);
    EXPECT_FALSE(staticV::tutorialScene);
}

}  // namespace
