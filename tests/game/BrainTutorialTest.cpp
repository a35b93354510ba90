// The tutorial scene on the simulated clock at 960 x 640 (hs = 2): the pages, road practice, the spirit
// pool, spirit walks, the last arrow that stores the tutorial and opens the map, and the energy limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controllers/Brain.h"
#include "controllers/BrainTutorial.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/PlayerModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "map/models/TileManagerKel.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"
#include "tests/support/RecordingAudioBackend.h"

namespace {

// One herd record has thirteen fields split by "|", and the fifth, the nickname, is empty here.
// Records are split by "/", so a string without one is a herd of one.
const std::string kOneHerd = "8|1|0|0||3|0|5|1|4|0|0|1";
// At hs = 2 this works out as 960 - 90 = 870 and 640 - 140 = 500, with sides of 80.
const Rect kArrow{870, 500, 80, 80};  // (W - 45 hs, H - 70 hs, 40 hs, 40 hs)

class BrainTutorialTest : public braintest::BrainScene {
  protected:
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
        const Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2(s.x, static_cast<float>(Screen::height) - s.y);
    }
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
        Vector3 right = bt->mainCamera->transform()->right();
        right.y = 0;
        return bt->playerObject->transform()->position() + right.normalized() * 2.5f + Vector3(0, -0.1f, 0);
    }
    Vector3 pool() const {
        return GameObject::Find("1 Energy Pool")->transform()->position() + Vector3(0, 0.15f, 0);
    }
    bool drawnContaining(const std::string& t) const { return GUI::drawList().findContaining(t) != nullptr; }
    Color alphaColour() const {
        auto mats = bt->alphaPlayerModel->skinMesh->materials();
        return mats.empty() ? Color() : mats[0]->color;
    }

    // Null until a test has loaded the scene. The tap and ground helpers read the camera or the
    // avatar through it, so the load must come first. No test reads it after the map has opened.
    BrainTutorial* bt = nullptr;
};

TEST_F(BrainTutorialTest, TheTutorialsMusicPlaysOnIntoTheMap) {
    RecordingAudioBackend* device = RecordingAudioBackend::Install();
    startTutorial();
    ASSERT_TRUE(tickUntil([&] { return bt->soundBG; }, 3));
    GameObject* bg = bt->soundBG.get();
    auto plays = device->of(AudioCall::Play, "BG");
    ASSERT_EQ(plays.size(), 1u) << device->describe();
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);

    // The map finds the same music still playing: quieter, and no longer looping.
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneMap"));
    Brain* brain = FindObjectOfType<Brain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(tickUntil([&] { return brain->soundBG; }, 5));
    EXPECT_EQ(brain->soundBG.get(), bg);
    EXPECT_EQ(device->of(AudioCall::Play, "BG").size(), 1u) << device->describe();
    EXPECT_TRUE(device->of(AudioCall::Stop, "BG").empty()) << device->describe();
    auto loops = device->of(AudioCall::Loop, "BG");
    ASSERT_EQ(loops.size(), 1u) << device->describe();
    EXPECT_FALSE(loops[0].loop);
    ASSERT_FALSE(device->of(AudioCall::Volume, "BG").empty());
    EXPECT_FLOAT_EQ(device->of(AudioCall::Volume, "BG").back().volume, 0.5f);
}

// The practice ground lies among the packaged block's tall buildings, one of them between the camera
// and the alpha: the alpha still shows, through it.
TEST_F(BrainTutorialTest, TheAlphaShowsThroughTheBuildingInFrontOfIt) {
    startTutorial();
    tickFor(2);
    ASSERT_TRUE(bt->playerModel);
    EXPECT_GT(braintest::pixelsShown(bt->playerModel.get()), 200);
}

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
    EXPECT_EQ(text->rect, Rect(30, 430, 680, 180));
    EXPECT_EQ(GUI::drawList().findStyle("frame4by1")->rect, Rect(20, 420, 700, 200));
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
    EXPECT_EQ(bt->movePresses, 0);
    EXPECT_FALSE(bt->mapObjects[0]->activeSelf());
    EXPECT_TRUE(bt->mapObjects[4]->activeSelf());
    EXPECT_EQ(bt->mapObjects[4]->transform()->parent(), nullptr);
    EXPECT_TRUE(drawnContaining("Spirit Energy:"));

    tapArrow();
    EXPECT_EQ(bt->tutorialStatus, 4);
    // Without energy a spirit walk is refused and the page shows again.
    tapWorld(ground());
    EXPECT_EQ(bt->tutorialStatus, 3);
    EXPECT_EQ(bt->messageStatus, 4);
    tapArrow();
    tapWorld(pool());
    EXPECT_EQ(bt->tutorialStatus, 5);
    EXPECT_EQ(bt->spiritEnergyTutorial, 10);
    EXPECT_FALSE(bt->mapObjects[6]->activeSelf());
    EXPECT_EQ(staticV::spiritEnergy, 10);  // the saved energy is left alone

    EXPECT_EQ(alphaColour(), Color(1, 1, 1, 1)) << "animal colour 1";
    for (int i = 1; i <= 4; ++i) {
        tapWorld(ground());
        EXPECT_EQ(bt->movePresses, i);
        EXPECT_TRUE(bt->spiritWalking);
        EXPECT_EQ(alphaColour(), Color(1, 1, 0, 1)) << "spirit colour 4";
        tickFor(1.5);
    }
    EXPECT_EQ(bt->spiritEnergyTutorial, 6);
    const Vector3 target = bt->playerGuider->transform()->position();
    tapWorld(ground());
    EXPECT_EQ(bt->tutorialStatus, 6);
    EXPECT_EQ(bt->playerGuider->transform()->position(), target);  // no walk
    EXPECT_TRUE(drawnContaining("Movement tutorial completed."));

    tapArrow();
    tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneMap");
    EXPECT_EQ(staticV::tutorialStatus, 1);
    staticV::tutorialStatus = 0;
    SaveLoad sl;
    sl.encrypt(19);
    EXPECT_EQ(staticV::tutorialStatus, 1);
}

// The page's arrow hands the screen back to the walk; the same press does not also tap the map.
TEST_F(BrainTutorialTest, ThePageArrowDoesNotAlsoTapTheMap) {
    startTutorial();
    tick();
    const Vector3 target = bt->playerGuider->transform()->position();
    bt->firstTouch = Vector3(kArrow.center().x, 640 - kArrow.center().y, 0);  // an earlier touch there
    tapArrow();
    tick(2);
    ASSERT_EQ(bt->tutorialStatus, 2);
    EXPECT_TRUE(bt->touchWaited);
    EXPECT_EQ(bt->playerGuider->transform()->position(), target);
    EXPECT_EQ(bt->soundObjs[8]->GetComponent<AudioSource>()->timesPlayed(), 0);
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

// The start applies the saved graphics switches and stores them, as the map's start does.
TEST_F(BrainTutorialTest, TheStartAppliesAndStoresTheGraphicsSwitches) {
    staticV::bloom = 2;
    staticV::ssao = 1;
    staticV::dof = 2;
    staticV::aa = 1;
    startTutorial();
    EXPECT_EQ(bt->bloom, "Off");
    EXPECT_EQ(bt->ssao, "On");
    EXPECT_EQ(bt->dof, "Off");
    EXPECT_EQ(bt->aa, "On");
    EXPECT_EQ(QualitySettings::antiAliasing, 2);
    staticV::bloom = staticV::ssao = staticV::dof = staticV::aa = 0;
    SaveLoad sl;
    for (int index = 15; index <= 18; ++index) sl.encrypt(index);
    EXPECT_EQ(staticV::bloom, 2);
    EXPECT_EQ(staticV::ssao, 1);
    EXPECT_EQ(staticV::dof, 2);
    EXPECT_EQ(staticV::aa, 1);
}

// At 20 frames a second the tuning lowers everything, as on the map, and the meter's display goes.
TEST_F(BrainTutorialTest, TheGraphicsTuningStepsQualityDownByTheFrameRate) {
    startTutorial();
    const float begun = Time::time;
    ASSERT_NE(bt->fps.get(), nullptr);
    EXPECT_TRUE(bt->fps->activeSelf());
    tickFor(begun + 11.2 - Time::time);
    EXPECT_EQ(staticV::bloom, 2);
    EXPECT_EQ(staticV::ssao, 2);
    EXPECT_EQ(QualitySettings::skinWeights, SkinWeights::OneBone);
    EXPECT_FLOAT_EQ(bt->mainCamera->GetComponent<Camera>()->farClipPlane, 41);
    ASSERT_NE(bt->obj3DTextTemp.get(), nullptr);
    EXPECT_EQ(bt->obj3DTextTemp->GetComponent<TextMesh>()->text, "Graphics adjusted.");
    EXPECT_FALSE(bt->fps->activeSelf());
    EXPECT_EQ(bt->fpsStatus, "off");
}

// Park ground beyond the practice field is drawn but takes no taps: a tap there spirit-walks on the map
// ground under it, as a tap on landuse does on the map.
TEST_F(BrainTutorialTest, ATapOnAParkBeyondTheFieldSpiritWalks) {
    startTutorial();
    Camera* cam = bt->mainCamera->GetComponent<Camera>();
    int parks = 0;
    bool walked = false;
    for (auto& o : Engine::instance().objects()) {
        if (o->name.rfind("landuse", 0) != 0) continue;
        EXPECT_EQ(o->GetComponent<Collider>(), nullptr) << o->name;
        MeshFilter* f = o->GetComponent<MeshFilter>();
        if (walked || !f || !f->sharedMesh || f->sharedMesh->triangles.size() < 3) continue;
        const auto& m = *f->sharedMesh;
        const Vector3 at = o->transform()->TransformPoint(
            (m.vertices[m.triangles[0]] + m.vertices[m.triangles[1]] + m.vertices[m.triangles[2]]) / 3);
        if (std::fabs(at.x) < 17 && std::fabs(at.z) < 17) continue;  // on or beside the field
        ++parks;
        // The avatar beside it, with energy for a spirit walk.
        bt->playerObject->transform()->setPosition(at + Vector3(1.5f, 0.2f, 0));
        bt->tutorialStatus = 5;
        bt->spiritEnergyTutorial = 5;
        bt->lastTouch = cam->WorldToScreenPoint(at);
        RaycastHit hit;
        if (!Physics::Raycast(cam->ScreenPointToRay(bt->lastTouch), hit) ||
            hit.gameObject()->name.find("map") == std::string::npos)
            continue;  // a building in the way
        bt->objectTouched();
        const Vector3 g = bt->playerGuider->transform()->position();
        EXPECT_NEAR(g.x, hit.point.x, 1e-3);
        EXPECT_NEAR(g.z, hit.point.z, 1e-3);
        EXPECT_EQ(bt->spiritEnergyTutorial, 4);
        EXPECT_TRUE(bt->spiritWalking);
        walked = true;
    }
    EXPECT_GT(parks, 0);
    EXPECT_TRUE(walked) << "no park beyond the field with map ground under the camera's view";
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

// The budget is the map's: the tutorial only records the count and plays on from its first page,
// and its own tiles cost nothing.
TEST_F(BrainTutorialTest, ASpentTileBudgetNeitherSkipsNorEndsTheTutorial) {
    BrainC::totalTiles = 75;
    startTutorial();
    EXPECT_EQ(BrainC::totalTiles, 75);
    auto* practice = FindObjectOfType<Kartovel::Models::TileManagerKel>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->Tiles.size(), 25u);
    tickFor(3);  // three reports of the count
    EXPECT_EQ(staticV::totalTiles, 75);
    EXPECT_EQ(bt->guiStatus, 2);
    EXPECT_EQ(bt->messageStatus, 4);
    EXPECT_EQ(bt->tutorialStatus, 1);
    EXPECT_TRUE(drawnContaining("Movement tutorial:"));
    EXPECT_FALSE(drawnContaining("Movement tutorial completed."));
    tapArrow();
    EXPECT_EQ(bt->tutorialStatus, 2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneTutorial");
    EXPECT_EQ(staticV::tutorialStatus, 0);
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
