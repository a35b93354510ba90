// The player's side of fights: the strike roll, blocks and counters, the banners, the alpha's defeat,
// the heal screen, and a defeat of the animal in the same strike as the alpha's.
#include <string>
#include <vector>

#include "creatures/UpdateExtras.h"
#include "engine/core/Time.h"
#include "tests/support/CreatureWorld.h"

namespace {

using namespace creaturetest;

class Combat : public CreatureWorld {
  protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        staticV::alphaHealth = staticV::alphaHealthMax = 40;
        brain->getHerdFromString();
        brain->heightScale = 2;
    }
    // A revealed passive animal (a cow) as the current target.
    EnemyMapAI* target() {
        EnemyMapAI* ai = animal(9, Vector3(2, 0, 0));
        brain->guiStatus = 0;  // no strike back from the reveal
        ai->insightReveal();
        brain->guiStatus = 2;
        brain->enemyMapAI = ai;
        return ai;
    }
    void showDefeatedScreen() {
        auto* driver = GameObject::Create("gui")->AddComponent<GuiDriver>();
        driver->brain = brain;
        driver->screen = &Brain::defeatedGUI;
    }
    void tapHeart() {
        const float hs = brain->heightScale;
        InputInjector::tapRect(Rect(brain->heartPositionW, brain->heartPositionH, 60 * hs, 60 * hs));
        tick(2);
    }
};

TEST_F(Combat, TheStrikeRollKeepsToItsLimitsFloorsAndDoublesOnACritical) {
    const struct {
        int attackMax, level;
        std::vector<double> draws;  // strength, critical
        int strike;
        bool critical;
    } cases[] = {
        {1, 1, {0, 5}, 1, false},    {1, 1, {1, 5}, 1, false},   {1, 1, {1, 0}, 2, true},
        {20, 1, {20, 5}, 15, false}, {20, 1, {17, 0}, 30, true}, {6, 50, {3, 5}, 3, false},
        {6, 51, {3, 5}, 5, false},   {6, 60, {0, 5}, 5, false},  {6, 60, {6, 5}, 6, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackMax) + " at level " + std::to_string(c.level));
        staticV::alphaCombatAttackMax = c.attackMax;
        staticV::alphaLevel = c.level;
        const int crits = played(15);
        Random::ClearScript();
        for (double d : c.draws) Random::ScriptNext({d});
        brain->setCombatAttack();
        EXPECT_EQ(brain->combatAttack, c.strike);
        EXPECT_EQ(played(15) - crits, c.critical ? 1 : 0);
        EXPECT_EQ(brain->criticalShowing, c.critical);
        tickFor(0.35);
    }
}

TEST_F(Combat, BannersShowForThreeTenthsAndASecondOneDoesNotExtendTheFirst) {
    brain->defendGUIShow();
    tickFor(0.2);
    brain->defendGUIShow();
    EXPECT_TRUE(brain->defendShowing);
    tickFor(0.1);
    EXPECT_FALSE(brain->defendShowing);
    tickFor(0.3);  // the second one ends too
    brain->defendGUIShow();
    tickFor(0.25);
    EXPECT_TRUE(brain->defendShowing);
    tickFor(0.05);
    EXPECT_FALSE(brain->defendShowing);
}

TEST_F(Combat, TheAlphaStrikesItsTargetAndLeavesSpiritForm) {
    EnemyMapAI* ai = target();
    const float full = ai->animalLives;
    player->transform()->setPosition(Vector3(0, 1, 0));
    brain->spiritWalking = true;
    staticV::alphaCombatAttackMax = 5;
    Random::ScriptNext({4, 50});
    brain->playerAttacking();
    EXPECT_EQ(ai->animalLives, full - 4);
    EXPECT_FALSE(brain->spiritWalking);
    EXPECT_TRUE(brain->attackingShowing);
    EXPECT_NEAR(player->transform()->forward().x, 1, 1e-5);  // toward the animal, level

    // No target or a defeated one: nothing happens.
    ai->animalLives = 0;
    const uint64_t draws = Random::DrawCount();
    brain->playerAttacking();
    brain->enemyMapAI = nullptr;
    brain->playerAttacking();
    EXPECT_EQ(Random::DrawCount(), draws);
}

TEST_F(Combat, StrikesTakenAreBlockedCounteredOrHurtAndTheHealthIsStored) {
    EnemyMapAI* ai = target();
    const float full = ai->animalLives;
    staticV::alphaCombatAttackMax = 3;

    // A block (0 of 100) with no counter: the defend banner and sound 14, no loss.
    save->stored.clear();
    Random::ScriptNext({0, 50});
    brain->applyDamage(4);
    EXPECT_EQ(staticV::alphaHealth, 40);
    EXPECT_TRUE(brain->defendShowing);
    EXPECT_EQ(played(14), 1);
    EXPECT_TRUE(save->stored.empty());

    // No block, a counter: sound 13, the alpha strikes the target (2, no critical), then the hit lands.
    Random::ScriptNext({50, 0, 2, 50});
    brain->applyDamage(4);
    EXPECT_EQ(played(13), 1);
    EXPECT_TRUE(brain->counterShowing);
    EXPECT_EQ(ai->animalLives, full - 2);
    EXPECT_EQ(played(19), 1);
    EXPECT_TRUE(brain->attackedShowing);
    EXPECT_EQ(staticV::alphaHealth, 36);
    EXPECT_EQ(save->stored, (std::vector<int>{1}));
    EXPECT_NE(staticV::herdsString.find("|36|"), std::string::npos) << staticV::herdsString;

    // While a popup is open, or on any screen but the map, strikes change nothing.
    brain->messageStatus = 3;
    brain->applyDamage(10);
    brain->messageStatus = 0;
    brain->guiStatus = 4;
    brain->applyDamage(10);
    EXPECT_EQ(staticV::alphaHealth, 36);
}

TEST_F(Combat, AFatalStrikeOpensTheDefeatedScreenAndStopsFollowingTheGps) {
    staticV::alphaHealth = 3;
    staticV::alphaHealthMax = 52;
    brain->locationStatus = 1;
    save->stored.clear();
    Random::ScriptNext({50, 50});
    brain->applyDamage(5);
    EXPECT_EQ(staticV::alphaHealth, 0);
    EXPECT_EQ(brain->guiStatus, 5);
    EXPECT_FLOAT_EQ(brain->alphaHealthDefeated, 52.0f / 50);
    EXPECT_FLOAT_EQ(brain->heartPositionW, 480 - 60);
    EXPECT_FLOAT_EQ(brain->heartPositionH, 320 - 60);
    EXPECT_EQ(brain->locationStatus, 0);
    EXPECT_EQ(save->stored, (std::vector<int>{1, 1}));

    // A saved health of 0: the next strike opens the screen at once, with no block or counter roll.
    brain->guiStatus = 2;
    const uint64_t draws = Random::DrawCount();
    brain->applyDamage(2);
    EXPECT_EQ(Random::DrawCount(), draws);
    EXPECT_EQ(brain->guiStatus, 5);
    EXPECT_EQ(staticV::alphaHealth, 0);
}

TEST_F(Combat, AtMedicineLevelOneTheHeartNeedsFiftyOneTapsForAHealthOfFiftyTwo) {
    brain->setLevelBonuses();
    staticV::alphaHealth = 1;
    staticV::alphaHealthMax = 52;
    Random::ScriptNext({50, 50});
    brain->applyDamage(5);
    ASSERT_EQ(brain->guiStatus, 5);
    showDefeatedScreen();
    tick();
    EXPECT_NE(GUI::drawList().find("Emergency: Health low\nTap heart to heal!"), nullptr);
    const GUIDrawItem* bar = GUI::drawList().findStyle("healthBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->rect.width, 960.0f / 52 * 1.04f, 1e-3);

    const float hs = brain->heightScale;
    int taps = 0;
    while (brain->guiStatus == 5 && taps < 60) {
        Random::ScriptNext({100, 100, 7});  // the jump, then no bonus (7 of 0..49)
        tapHeart();
        ++taps;
        EXPECT_GE(brain->heartPositionW, 30 * hs);
        EXPECT_LE(brain->heartPositionW, 960 - 70 * hs);
        EXPECT_GE(brain->heartPositionH, 30 * hs);
        EXPECT_LE(brain->heartPositionH, 640 - 70 * hs);
        EXPECT_EQ(brain->medicineHealAmount, 1);
    }
    EXPECT_EQ(taps, 51);
    EXPECT_EQ(played(20), 51);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(staticV::alphaHealth, 52);
    EXPECT_EQ(brain->alphaHealthDefeated, 52);
    EXPECT_NE(staticV::herdsString.find("|52|"), std::string::npos) << staticV::herdsString;
}

TEST_F(Combat, AtMedicineLevelThirtyATapHealsTwentyOrSixtyWithTheBonus) {
    staticV::medicineLevel = 30;
    staticV::alphaHealth = 0;
    staticV::alphaHealthMax = 500;
    brain->setLevelBonuses();
    brain->applyDamage(1);
    ASSERT_EQ(brain->guiStatus, 5);
    showDefeatedScreen();
    tick();
    Random::ScriptNext({100, 100, 3});  // the heart's jump, then no bonus (3 of 0..7)
    tapHeart();
    EXPECT_EQ(brain->medicineHealAmount, 20);
    Random::ScriptNext({100, 100, 0});  // the bonus
    tapHeart();
    EXPECT_EQ(brain->medicineHealAmount, 60);
    EXPECT_FLOAT_EQ(brain->alphaHealthDefeated, 10 + 20 + 60);
}

TEST_F(Combat, ACounterAttackAnswersTheAnimalThatStruck) {
    EnemyMapAI* tapped = target();
    const float full = tapped->animalLives;
    EnemyMapAI* striker = animal(9, Vector3(-2, 0, 0));
    brain->guiStatus = 0;
    striker->insightReveal();
    brain->guiStatus = 2;
    staticV::alphaCombatAttackMax = 3;
    // The striker's blow (1, its most) after its wind-up (0 s, then 0.1 s); the alpha blocks nothing
    // and counters with 2, no critical.
    Random::ScriptNext({3, 0, 0.1, 50, 0, 2, 50});
    striker->attackPlayer();
    tickFor(0.2);
    EXPECT_EQ(played(13), 1);
    EXPECT_EQ(striker->animalLives, striker->animalLivesMax - 2);
    EXPECT_EQ(tapped->animalLives, full);
    EXPECT_EQ(brain->enemyMapAI.get(), striker);
    EXPECT_EQ(staticV::alphaHealth, 39);
}

TEST_F(Combat, AnAnimalBeatenDuringItsWindUpLandsNoBlow) {
    EnemyMapAI* ai = target();
    // Its strike of 1 waits 0.3 s, then 0.2 s; meanwhile the alpha defeats it and it escapes.
    Random::ScriptNext({1, 0.3, 0.2});
    ai->attackPlayer();
    tick();
    Random::ScriptNext({0});
    ai->applyDamage(1000);
    ASSERT_EQ(ai->animalLives, 0);
    tickFor(1.0);
    EXPECT_EQ(staticV::alphaHealth, 40);
    EXPECT_EQ(played(19), 0);
}

TEST_F(Combat, WhenTheAnimalAndTheAlphaFallInOneStrikeTheAlphasDefeatWins) {
    EnemyMapAI* ai = target();
    ai->animalLives = 1;
    staticV::alphaHealth = 2;
    staticV::alphaCombatAttackMax = 3;
    // The animal's strike of 5: no block, a counter of 2 that defeats the animal, which would be
    // caught (escape roll 7); then the strike fells the alpha.
    Random::ScriptNext({50, 0, 2, 50, 7});
    brain->applyDamage(5);
    EXPECT_EQ(ai->animalLives, 0);
    EXPECT_EQ(staticV::alphaHealth, 0);
    EXPECT_EQ(brain->guiStatus, 5);
    // No catch follows: the animal escapes and the defeated screen stays.
    for (int i = 0; i < 120; ++i) {
        tick();
        ASSERT_EQ(brain->guiStatus, 5) << "at " << Time::time;
    }
    EXPECT_EQ(labelText(ai), "Spirit escaped!");
    EXPECT_NE(ai->GetComponent<UpdateExtras>(), nullptr);
}

}  // namespace
