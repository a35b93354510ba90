// The catch screen and the ends of a catch in a small world: the buttons, the stats by insight level,
// a curved hit's rewards and results text, running away, the pause whose animal goes away, and the
// mended faults: each catch's first ball aims at its own animal, a full herd takes no one in, and a
// caught bot's record is clamped and its name filtered.
#include <string>
#include <vector>

#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "engine/core/Time.h"
#include "engine/gui/GUIDrawList.h"
#include "services/Censor.h"
#include "tests/game/CatchWorld.h"

namespace {

using namespace catchtest;
using creaturetest::GuiDriver;
using R = HerdMemberRecord;

// The species number, which is also the first field of a herd record.
constexpr int kSheep = 12;
// Two records split by "/". The first is the alpha without a nickname, the second a level 3 sheep
// called Woolly with four stars.
const std::string kTwoHerd = "8|1|0|0||3|0|5|1|4|0|0|1/12|3|1|2|Woolly|4|0|20|2|5|1|3|1";

// Adds the catch screen and a herd of two to the catch world. Most tests go through defeatedSheep
// and then pauseEnds, which leaves the catch open with the help showing, and set messageStatus to
// 0 to shut it.
class CatchScreen : public CatchWorld {
  protected:
    // The base set-up comes first because it makes the brain. The herd string must be in place
    // before getHerdFromString reads it.
    void SetUp() override {
        CatchWorld::SetUp();
        staticV::herdsString = kTwoHerd;
        brain->getHerdFromString();
        auto* driver = GameObject::Create("gui")->AddComponent<GuiDriver>();
        driver->brain = brain;
        driver->screen = &Brain::catchGUI;
    }
    const GUIDrawList& drawn() const { return GUI::drawList(); }
    // Finds the button in the list of the last drawn frame, so a test that changes state by hand
    // has to tick before it taps. If the button is missing, the whole list is printed.
    void tapButton(const std::string& style) {
        const GUIDrawItem* item = drawn().findStyle(style, GUIDrawKind::Button);
        ASSERT_NE(item, nullptr) << style << "\n" << drawn().describe();
        InputInjector::tapRect(item->rect);
        tick(2);
    }
    // A revealed sheep on the map, defeated by the alpha and kept for the catch.
    EnemyMapAI* defeatedSheep(Vector3 at = Vector3(2, 0, 0)) {
        EnemyMapAI* ai = animal(kSheep, at);
        // Scripted draws are used up in order, so they are queued right before the call that takes
        // them.
        Random::ScriptNext({1, 0, 3, 0});  // level 1, three stars, health 22
        ai->insightReveal();
        brain->guiStatus = 2;
        Random::ScriptNext({5});  // no escape
        // 100 is far above the health of 22, so a single strike defeats it.
        ai->applyDamage(100);
        return ai;
    }
    // The 3 s pause; the stage point is drawn 8 ahead of the stage's centre (spread 5, R 4, x, then z).
    void pauseEnds() {
        // Stops just short of the 3 s, so that the draws queued below go to the end of the pause
        // and not to something earlier.
        tickFor(2.9);
        const Vector3 w = stage->transform()->position();
        // The draws are world coordinates. Adding the stage's own x and z makes the animal's local
        // position come out as (0, 0, 8).
        Random::ScriptNext({5, 4, w.x, w.z + 8});
        ASSERT_TRUE(tickUntil([&] { return brain->guiStatus == 3; }, 0.5));
        ASSERT_EQ(local(brain->enemyMapAIObj->position()), Vector3(0, 0, 8));
    }
    // Drags the ball right, then up and slightly back, and ends with a straight flick of `flick`
    // pixels, y counting up. With 120 the finger ends 78 - 12 = 66 to the right and -13 + 72 + 120
    // = 179 up, the last five steps being 24 pixels each.
    void curvedSwipe(float flick) {
        Vector2 p = ballOnScreen();
        InputInjector::press(p);
        tick();
        for (int i = 0; i < 13; ++i) {
            p += Vector2(6, -1);
            InputInjector::move(p);
            tick();
        }
        for (int i = 0; i < 12; ++i) {
            p += Vector2(-1, 6);
            InputInjector::move(p);
            tick();
        }
        for (int i = 0; i < 5; ++i) {
            p += Vector2(0, flick / 5);
            InputInjector::move(p);
            tick();
        }
        InputInjector::release(p);
        tick();
    }
};

TEST_F(CatchScreen, ACurvedHitOnTheSecondOfThreeThrowsGivesTheBaseRewardsAndTheCurveBonus) {
    staticV::spiritEnergy = 0;
    EnemyMapAI* ai = defeatedSheep();
    pauseEnds();
    // Off to the right, where a curve from the thrower bends.
    ai->transform()->setPosition(stage->transform()->TransformPoint(Vector3(4, 0, 6.5f)));
    brain->messageStatus = 0;
    ASSERT_TRUE(tickUntil([&] { return thrower->currentBall.get() != nullptr; }, 1.5));
    // The first throw falls short.
    swipe(Vector2(0, 60), 5);
    // Sound 22 marks the end of the missed throw. The next swipe must also wait for a new ball,
    // since it starts from that ball's place on the screen.
    ASSERT_TRUE(tickUntil([&] { return played(22) == 1; }, 6.0));
    ASSERT_TRUE(tickUntil([&] { return thrower->currentBall.get() != nullptr; }, 1.5));

    curvedSwipe(120);
    ASSERT_EQ(thrower->isThrowing, 1);
    ASSERT_TRUE(tickUntil([&] { return thrower->hitTarget; }, 2.0));
    // Throw 2 of 3 with combat bonus B: 1 + 1 experience and 1 + B + 1 energy, 5 more of each.
    const int B = brain->combatSEBonus;
    // The first part shrinks with each throw used: a hit on the first of three would give 1 + 2,
    // and this one gives 1 + 1. The curve bonus is kept apart and is added only when the results
    // are accepted.
    EXPECT_EQ(brain->catchXP, 2);
    EXPECT_EQ(brain->catchSE, 2 + B);
    EXPECT_EQ(brain->catchXPBONUS, 5);
    EXPECT_EQ(brain->catchSEBONUS, 5);
    EXPECT_EQ(brain->catchBonusText, "yes");
    EXPECT_EQ(played(9), 1);
    ASSERT_TRUE(tickUntil([&] { return brain->catchStatus == 1; }, 2.5));
    tick();
    EXPECT_NE(drawn().find("Results\n\nSheep\nSpirit level: 1\n\nCurve Bonus: yes\n\nSpirit XP: 2 +5\nSpirit "
                           "Energy: " +
                           std::to_string(2 + B) + " +5"),
              nullptr)
        << drawn().describe();

    // The fight has already given experience, so the total is cleared to leave only the catch's 2
    // + 5 = 7.
    staticV::spiritXP = 0;
    tapButton("frame2by1");
    EXPECT_EQ(played(9), 2);
    EXPECT_EQ(staticV::spiritXP, 2 + 5);
    EXPECT_EQ(staticV::spiritEnergy, 2 + B + 5);
    EXPECT_EQ(brain->herdSize, 3);
    EXPECT_EQ(R::SplitHerd(staticV::herdsString).size(), 3u);
    EXPECT_EQ(labelText(ai), "Success!");
}

TEST_F(CatchScreen, TheButtonsHelpCameraTurnRunAndRefillAndTheThrowsLeft) {
    EnemyMapAI* ai = defeatedSheep();
    pauseEnds();
    EXPECT_EQ(brain->messageStatus, 5);  // the help, the first time
    brain->messageStatus = 0;
    tick();
    // Nothing to run from or refill before the catch phase starts.
    EXPECT_EQ(drawn().findStyle("run"), nullptr);
    EXPECT_EQ(drawn().withStyle("catcherIcon").size(), 3u);
    const float hs = brain->heightScale;
    // The first icon touches the right edge: at hs = 2 it is 40 wide and starts at 920.
    EXPECT_EQ(drawn().withStyle("catcherIcon")[0]->rect, Rect(960 - 20 * hs, 0, 20 * hs, 20 * hs));

    // The style's digit follows the state, so the same button has to be looked up as camBG0 while
    // the backdrop is off and as camBG1 while it is on.
    tapButton("camBG0");
    EXPECT_EQ(brain->catchCamera, 1);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_NE(drawn().findStyle("camBG1"), nullptr);
    tapButton("camBG1");
    EXPECT_FALSE(backdrop->activeSelf());

    const Quaternion facing = ai->transform()->localRotation;
    // A fixed quarter turn, because a free draw might leave the animal facing almost the same way.
    Random::ScriptNext({90});
    tapButton("retry");
    EXPECT_EQ(played(2), 1);
    EXPECT_NE(ai->transform()->localRotation, facing);

    tapButton("help");
    EXPECT_EQ(brain->messageStatus, 5);
    brain->messageStatus = 0;

    ASSERT_TRUE(tickUntil([&] { return brain->catchStatus == 0; }, 2.0));
    tick();
    EXPECT_NE(drawn().findStyle("run"), nullptr);
    EXPECT_EQ(drawn().findStyle("catchReward"), nullptr);  // no throw used yet
    // Stands for two used throws. The refill is offered only once a throw is gone, and tapping it
    // takes the button away again.
    brain->catchChances = 1;
    tick();
    EXPECT_EQ(drawn().withStyle("catcherIcon").size(), 1u);
    tapButton("catchReward");
    EXPECT_TRUE(brain->showCatchRewardIcon);
    EXPECT_EQ(drawn().findStyle("catchReward"), nullptr);

    // Running away: the escape sound, the map, the animal back where it stood and escaping.
    tapButton("run");
    EXPECT_EQ(played(21), 1);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_TRUE(mapStage->activeSelf());
    // Leaving the catch also clears the refill mark set above, so it does not carry over into the
    // next catch.
    EXPECT_FALSE(brain->showCatchRewardIcon);
    EXPECT_EQ(ai->transform()->position(), Vector3(2, 0, 0));
    tickFor(2.7);
    EXPECT_EQ(labelText(ai), "Spirit escaped!");
    EXPECT_EQ(brain->herdSize, 2);
}

TEST_F(CatchScreen, TheAnimalsStatsShowByInsightLevel) {
    struct Case {
        int insight;
        const char* level;  // "" when not shown
        const char* stats;
        bool stars;
    };
    // The first row is one level below the first threshold and the others sit exactly on one:
    // level at 15, stars at 25, then HP, AT and SP at 35, 40 and 45.
    const Case cases[] = {
        {14, "", "", false},
        {15, "Level: 1", "", false},
        {25, "Level: 1", "", true},
        {35, "Level: 1", "HP: 22", true},
        {40, "Level: 1", "HP: 22  AT: 0", true},
        {45, "Level: 1", "HP: 22  AT: 0  SP: 5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insight);
        // Each row needs a new world. The framework has already set one up, so every pass takes
        // the current one down first, and the last is left for the framework to take down.
        TearDown();
        SetUp();
        // Set after the rebuild, so that SetUp cannot overwrite it.
        staticV::insightLevel = c.insight;
        defeatedSheep();
        pauseEnds();
        brain->messageStatus = 0;
        tick();
        const float hs = brain->heightScale;
        const GUIDrawItem* level = drawn().findContaining("Level: ");
        // An item that was not drawn counts as an empty text, which matches the "" in the table.
        EXPECT_EQ(level ? level->text : "", c.level);
        if (level) {
            EXPECT_EQ(level->rect, Rect(960 - 100 * hs, 245 * hs, 100 * hs, 15 * hs));
        }
        const GUIDrawItem* stats = drawn().findContaining("HP: ");
        EXPECT_EQ(stats ? stats->text : "", c.stats);
        if (stats) {
            // The line is aligned to the right edge and grows from 100 to 105 units once it holds
            // the third value.
            const float w = (c.insight >= 45 ? 105 : 100) * hs;
            EXPECT_EQ(stats->rect, Rect(960 - w, 260 * hs, w, 15 * hs));
        }
        EXPECT_EQ(drawn().withStyle("goldStar").size(), c.stars ? 3u : 0u);
    }
}

TEST_F(CatchScreen, EachCatchsFirstBallAimsAtItsOwnAnimal) {
    EnemyMapAI* first = defeatedSheep(Vector3(2, 0, 0));
    pauseEnds();
    EXPECT_EQ(thrower->target.get(), first->transform());
    brain->messageStatus = 0;
    // Ends the first catch without a capture. The 3 s after it let that animal's escape run out
    // before the next fight.
    brain->endCatch(0);
    tickFor(3);

    EnemyMapAI* second = defeatedSheep(Vector3(-2, 0, 0));
    pauseEnds();
    // Checked before a ball is on offer and again once there is one, so a target left from the
    // first catch would show at either point. The animals stand on opposite sides of the map.
    EXPECT_EQ(thrower->target.get(), second->transform());
    ASSERT_TRUE(tickUntil([&] { return thrower->currentBall.get() != nullptr; }, 1.5));
    EXPECT_EQ(thrower->target.get(), second->transform());
}

TEST_F(CatchScreen, WhenTheAnimalGoesDuringThePauseTheMapComesBack) {
    EnemyMapAI* ai = defeatedSheep();
    EXPECT_EQ(brain->guiStatus, -1);
    tickFor(1.0);
    Destroy(ai->gameObject());
    tick(2);
    EXPECT_EQ(brain->guiStatus, 2);
    // 1.0 + 2.5 s is past the 3 s at which the pause would have ended, so this shows that the
    // stage does not open late.
    tickFor(2.5);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_FALSE(stage->activeSelf());
}

TEST_F(CatchScreen, AHerdFullAtTheDefeatPlaysNoCatchAndSaysSo) {
    staticV::herdMax = 2;  // the herd of two is full
    const int captures = staticV::alphaCaptures;
    EnemyMapAI* ai = defeatedSheep();
    const int xpAfterFight = staticV::spiritXP, energy = staticV::spiritEnergy;
    // No pause and no stage: the map with the spirit-storage popup, and the animal escapes.
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->messageStatus, 3);
    for (int i = 0; i < 80; ++i) {
        tick();
        ASSERT_FALSE(stage->activeSelf()) << "at " << Time::time;
        ASSERT_EQ(brain->guiStatus, 2) << "at " << Time::time;
    }
    EXPECT_EQ(labelText(ai), "Spirit escaped!");
    EXPECT_EQ(brain->herdStringArrayAll.size(), 2u);
    EXPECT_EQ(staticV::alphaCaptures, captures);
    EXPECT_EQ(staticV::spiritXP, xpAfterFight);
    EXPECT_EQ(staticV::spiritEnergy, energy);
}

TEST_F(CatchScreen, AHerdFullAtTheCaptureTakesNoOneInAndACatchEndsOnce) {
    staticV::herdMax = 3;
    const int captures = staticV::alphaCaptures;
    EnemyMapAI* ai = defeatedSheep();
    const int xpAfterFight = staticV::spiritXP, energy = staticV::spiritEnergy;
    pauseEnds();
    staticV::herdMax = 2;  // full by the time of the capture
    brain->catchStatus = 1;
    brain->messageStatus = 0;
    brain->endCatch(1);
    EXPECT_EQ(brain->herdStringArrayAll.size(), 2u);
    EXPECT_EQ(R::SplitHerd(staticV::herdsString).size(), 2u);
    EXPECT_EQ(staticV::alphaCaptures, captures);
    EXPECT_EQ(staticV::spiritXP, xpAfterFight);
    EXPECT_EQ(staticV::spiritEnergy, energy);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->messageStatus, 3);  // spirit storage full

    // A second end of the same catch (room again) takes no one in either.
    staticV::herdMax = 10;
    brain->messageStatus = 0;
    brain->endCatch(1);
    EXPECT_EQ(brain->herdStringArrayAll.size(), 2u);
    EXPECT_EQ(staticV::alphaCaptures, captures);
    tickFor(2.7);
    EXPECT_EQ(labelText(ai), "Spirit escaped!");
}

TEST_F(CatchScreen, ACaughtBotsRecordIsClampedAndItsNameFiltered) {
    auto* censor = GameObject::Create("Censor")->AddComponent<Censor>();
    brain->censor = censor;
    // The size of this list sets the highest sticker number, so five entries make 4 the limit.
    brain->stickers = {nullptr, nullptr, nullptr, nullptr, nullptr};  // stickers 0 to 4
    staticV::spiritLevel = 12;
    EnemyMapAI* bot = animal(kSheep, Vector3(2, 0, 0));
    bot->isPVP = true;
    bot->enemyNameOwner = "someone";
    // Holds the characters that split fields and records and the pair that stands for "|" in the
    // store. Left in, they would break the herd string apart.
    bot->enemyName = "Wo|ol{}ly/1|2";
    Random::ScriptNext({0, 1, 1});  // first strike, no critical, no heal
    bot->insightReveal();
    // The extreme values are set after the reveal, so that the reveal cannot replace them.
    bot->enemyLevel = 30;
    bot->enemyIV = 9;
    bot->enemyCaptures = 50000;
    bot->enemyVictories = -5;
    bot->enemySpiritColour = 99;
    bot->enemySpiritSticker = 42;
    bot->enemySpiritStickerColour = -3;
    bot->enemyLevelUp = 0;
    bot->animalLivesMax = 40;
    brain->guiStatus = 2;
    Random::ScriptNext({99, 99, 5});  // no block, no counter, no escape
    bot->applyDamage(1000);
    ASSERT_EQ(brain->enemyMapAIDefeated.get(), bot);
    pauseEnds();
    brain->messageStatus = 0;
    brain->catchStatus = 1;
    tick();
    // The note applies here because the bot's level 30 is above the player's 12.
    EXPECT_NE(drawn().find("(Higher summoned pvp bot spirit levels\nwill revert to your spirit level.)"),
              nullptr);

    brain->endCatch(1);
    EXPECT_EQ(bot->enemyLevel, 12);
    const std::vector<std::string> herd = R::SplitHerd(staticV::herdsString);
    ASSERT_EQ(herd.size(), 3u);
    // Values outside their range end at its nearest limit: level 30 becomes 12, captures 50000
    // become 9999, victories -5 become 0, stars 9 become 5, colour 99 becomes 23, sticker 42
    // becomes 4 and its colour -3 becomes 0. The name loses its separators and capitals.
    EXPECT_EQ(herd[2], "12|12|9999|0|woolly12|5|0|12|1|23|4|0|1");
}

}  // namespace
