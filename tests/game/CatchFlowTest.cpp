// The catch flow in the running map scene: a defeated animal, the 3 s pause, the catch stage with its
// help popup and refilled chances, a swipe that hits, the results panel and the new herd member in the
// saved store; the catch screen's buttons and stats; the end without a capture; the faults mended
// (first target, full herd, bot records).
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/PVP.h"
#include "creatures/ThrowBall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;
using R = HerdMemberRecord;

constexpr int kSheep = 12;

// The herd as the saved store holds it ("{}" for "|"), read back from the store's file.
std::vector<std::string> savedHerd() {
    std::map<std::string, std::string> values;
    std::ifstream in(PlayerPrefs::File(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!PlayerPrefs::Decode(text, values, error)) return {};
    std::string herd = values[SaveLoad::keyOf(1)];
    for (size_t at = herd.find("{}"); at != std::string::npos; at = herd.find("{}", at + 1))
        herd.replace(at, 2, "|");
    return R::SplitHerd(herd);
}

class CatchFlow : public BrainScene {
  protected:
    const GUIDrawList& drawn() const { return GUI::drawList(); }
    void tapButton(const std::string& style) {
        const GUIDrawItem* item = drawn().findStyle(style, GUIDrawKind::Button);
        ASSERT_NE(item, nullptr) << style << "\n" << drawn().describe();
        InputInjector::tapRect(item->rect);
        tick(2);
    }
    ThrowBall* thrower() const { return brain->throwBall.get(); }
    GameObject* catchStage() const { return stage(brain->catchObjects, 0); }
    GameObject* mapStage() const { return stage(brain->mapObjects, 1); }

    // A sheep of level 1 with three stars (health 22) beside the alpha, revealed.
    EnemyMapAI* sheep() {
        const Vector3 at = player()->transform()->position() + Vector3(2, 0, 1);
        GameObject* a = Instantiate(brain->animalStats->animalAni[kSheep], at, Quaternion::identity());
        auto* ai = a->AddComponent<EnemyMapAI>();
        ai->animalNo = kSheep;
        ai->Setup();
        Random::ScriptNext({1, 0, 3, 0});  // level 1, heads, 3 stars, first strike 0
        ai->insightReveal();
        return ai;
    }
    // The alpha's strike defeats it and the escape roll keeps it for the catch.
    void defeat(EnemyMapAI* ai) {
        brain->enemyMapAI = ai;
        Random::ScriptNext({5});
        ai->applyDamage(100);
        ASSERT_EQ(brain->enemyMapAIDefeated.get(), ai);
    }
};

TEST_F(CatchFlow, ADefeatLeadsThroughThePauseAndAHitToASavedHerdOneLarger) {
    start();
    // Clear of the scene's own draws: the pause then ends between the spawns and insight reveals.
    tickFor(0.5);
    brain->catchChances = 0;  // the last catch used every throw
    staticV::spiritEnergy = 2;
    const int captures = staticV::alphaCaptures;
    // A hit with the first of three throws.
    const int rewardXP = 1 + 2, rewardSE = 2 + brain->combatSEBonus + 1;
    EnemyMapAI* ai = sheep();
    ASSERT_FLOAT_EQ(ai->animalLivesMax, 22);
    const Vector3 onMap = ai->transform()->localPosition;

    Trace::Clear();
    defeat(ai);
    const float defeatedAt = Time::time;
    const int xp = staticV::spiritXP;  // with the fight's experience
    // The victory stored the herd as it was.
    const size_t members = savedHerd().size();
    ASSERT_EQ(members, 6u);
    EXPECT_EQ(brain->guiStatus, -1);
    EXPECT_TRUE(on(mapStage()));
    EXPECT_FALSE(on(catchStage()));
    tickFor(2.9);
    EXPECT_EQ(brain->guiStatus, -1);
    EXPECT_FALSE(on(catchStage()));
    Random::ScriptNext({5, 4, 0.0f, 8.0f});  // spread 5, R 4: 8 ahead of the stage centre
    ASSERT_TRUE(tickUntil([&] { return brain->guiStatus == 3; }, 0.5));
    EXPECT_NEAR(Time::time - defeatedAt, 3.0, 0.051);

    // The stage is on with the chances refilled, the help popup over it, the animal on its point,
    // facing the thrower, and it is the thrower's target from the first ball.
    EXPECT_FALSE(on(mapStage()));
    EXPECT_TRUE(on(catchStage()));
    EXPECT_EQ(brain->messageStatus, 5);
    EXPECT_EQ(brain->catchChances, 3);
    EXPECT_EQ(brain->enemyMapAIObj.get(), ai->transform());
    EXPECT_EQ(thrower()->target.get(), ai->transform());
    EXPECT_EQ(ai->transform()->position(), catchStage()->transform()->TransformPoint(Vector3(0, 0, 8)));
    EXPECT_FALSE(ai->EnemyID->activeSelf());
    const auto screens = traced("screen");
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens[screens.size() - 3].second, "-1 none");
    EXPECT_EQ(screens[screens.size() - 2].second, "0 loading");
    EXPECT_EQ(screens.back().second, "3 catch");

    tick();
    tapButton("close");
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_TRUE(brain->shownCatchTutorial);
    ASSERT_TRUE(tickUntil([&] { return brain->catchStatus == 0 && thrower()->currentBall; }, 2.5));
    EXPECT_EQ(drawn().withStyle("catcherIcon").size(), 3u);

    Camera* cam = thrower()->mainCamera.get();
    const Vector3 s = cam->WorldToScreenPoint(thrower()->currentBall->transform()->position());
    InputInjector::drag(Vector2(s.x, s.y), Vector2(s.x, s.y + 140), 5);
    ASSERT_TRUE(tickUntil([&] { return thrower()->hitTarget; }, 3.0));
    ASSERT_TRUE(tickUntil([&] { return brain->catchStatus == 1; }, 2.5));
    tick();
    EXPECT_NE(drawn().find("Results\n\nSheep\nSpirit level: 1\n\nSpirit XP: " + std::to_string(rewardXP) +
                           "\nSpirit Energy: " + std::to_string(rewardSE)),
              nullptr)
        << drawn().describe();
    // An earlier touch went down where the panel is: the panel's press must not also tap the map.
    const Rect panel = drawn().findStyle("frame2by1", GUIDrawKind::Button)->rect;
    brain->firstTouch = Vector3(panel.center().x, 640 - panel.center().y, 0);
    const int refused = brain->soundObjs[8]->GetComponent<AudioSource>()->timesPlayed();
    tapButton("frame2by1");
    tick(2);
    EXPECT_TRUE(brain->touchWaited) << "one press acts once";
    EXPECT_EQ(brain->soundObjs[8]->GetComponent<AudioSource>()->timesPlayed(), refused);

    // Back on the map with the animal where it stood, the rewards given and the herd stored.
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_TRUE(on(mapStage()));
    EXPECT_FALSE(on(catchStage()));
    EXPECT_EQ(ai->transform()->localPosition, onMap);
    EXPECT_EQ(ai->textName->text, "Success!");
    EXPECT_EQ(staticV::spiritEnergy, 2 + rewardSE);
    EXPECT_EQ(staticV::spiritXP, xp + rewardXP);
    EXPECT_EQ(staticV::alphaCaptures, captures + 1);
    EXPECT_EQ(brain->herdSize, 7);
    const std::vector<std::string> herd = savedHerd();
    ASSERT_EQ(herd.size(), members + 1);
    EXPECT_EQ(R::Int(R::SplitFields(herd[0]), R::Captures), captures + 1);
    std::vector<std::string> caught = R::SplitFields(herd.back());
    ASSERT_EQ(caught.size(), 13u);
    const int spiritColour = R::Int(caught, R::SpiritColour);
    EXPECT_GE(spiritColour, 1);
    EXPECT_LE(spiritColour, 23);
    caught[R::SpiritColour] = "c";
    EXPECT_EQ(R::JoinFields(caught), "12|1|0|0||3|0|6|1|c|0|1|1");
}

TEST_F(CatchFlow, ABotStaysThroughItsCatchAndJoinsTheStoredHerd) {
    start();
    tickFor(0.5);
    staticV::spiritLevel = 5;
    PVP* pvp = brain->pvp.get();
    ASSERT_NE(pvp, nullptr);
    pvp->pvpArrayScores = R::SplitFields("12|3|5|9|Fluff|4|0|20|2|5|1|3|2");
    pvp->scoresPVPOwner = "ann";
    ASSERT_TRUE(pvp->spawnPVPEnemy());
    EnemyMapAI* bot = pvp->enemyMapAI.get();
    brain->revealAnimal(bot->gameObject());
    ASSERT_TRUE(bot->hasRevealed);
    brain->enemyMapAI = bot;
    Random::ScriptNext({99, 99, 5});  // no block, no counter, no escape
    bot->applyDamage(1000);
    ASSERT_EQ(brain->enemyMapAIDefeated.get(), bot);
    ASSERT_TRUE(tickUntil([&] { return brain->guiStatus == 3; }, 3.5));

    // Far longer in the stage than the bot's leave-behind check takes, far from the player.
    brain->messageStatus = 0;
    tickFor(25);
    ASSERT_TRUE(brain->enemyMapAIDefeated);
    brain->catchStatus = 1;  // the ball hit
    tick();
    tapButton("frame2by1");
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(bot->textName->text, "Success!");
    const std::vector<std::string> herd = savedHerd();
    ASSERT_EQ(herd.size(), 7u);
    const int kept = static_cast<int>(bot->animalLivesMax * brain->capturedHealBonus);
    EXPECT_EQ(herd.back(), "12|3|5|9|fluff|4|0|" + std::to_string(kept) + "|1|5|1|3|2");
}

}  // namespace

namespace {

// An exploration limit that comes in the pause before a catch waits for the whole catch; accepted after
// it, it returns to the map with the animal back on it.
TEST_F(CatchFlow, AnExplorationLimitInThePauseWaitsUntilTheCatchIsOver) {
    start();
    tickFor(0.5);
    EnemyMapAI* ai = sheep();
    const Vector3 onMap = ai->transform()->localPosition;
    defeat(ai);
    tickFor(1.0);
    BrainC::totalTiles = 51;  // the bridge keeps reporting it
    brain->TotalTiles(51);
    tick();
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, -1);
    ASSERT_TRUE(tickUntil([&] { return brain->guiStatus == 3; }, 2.5));
    tick();
    tapButton("close");  // the catch help
    tickFor(1.5);
    EXPECT_EQ(brain->guiStatus, 3);
    EXPECT_EQ(brain->messageStatus, 0);

    brain->endCatch(0);
    tick(2);
    EXPECT_EQ(brain->messageStatus, 2);
    EXPECT_EQ(brain->guiStatus, -1);
    tapButton("accept");
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_TRUE(on(mapStage()));
    EXPECT_FALSE(on(catchStage()));
    ASSERT_TRUE(brain->enemyMapAIObj);
    EXPECT_EQ(brain->enemyMapAIObj->localPosition, onMap);
}

}  // namespace
