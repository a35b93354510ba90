// Map animals: hidden set-up, the stat roll of the first reveal, turning toward the player, strikes,
// taking the player's strikes, defeat, escape with its rise and vanish, and the pvp bots' rules.
#include <string>
#include <vector>

#include "creatures/PlayerModel.h"
#include "creatures/StatFormulas.h"
#include "creatures/UpdateExtras.h"
#include "engine/core/Time.h"
#include "engine/render/Animation.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/CreatureWorld.h"

namespace {

using namespace creaturetest;

// Species numbers as animal() takes them, within the range 1 to 49 that the spirit level test
// loops over. They differ in temper: the lion is aggressive from its first reveal, the cow and the
// sheep come out passive here, and for the ankylosaurus a fifth draw decides.
constexpr int kLion = 5, kCow = 9, kSheep = 12, kAnkylosaurus = 46;

class EnemyMapAITest : public CreatureWorld {
  protected:
    void SetUp() override {
        // The base set-up has to run first, since brain is used below. A health of 50 is what the
        // strike tests count down from, for example 50 - 6 = 44 and then 44 - 3 = 41.
        CreatureWorld::SetUp();
        staticV::alphaHealth = staticV::alphaHealthMax = 50;
        brain->getHerdFromString();
    }
    bool bodyShown(EnemyMapAI* ai) const { return ai->pm->skinMesh->enabled; }
    bool colliderOn(EnemyMapAI* ai) const { return ai->GetComponent<BoxCollider>()->enabled; }
    // The x scale is the lives times 0.01, not a share of the animal's own maximum, so an unhurt
    // animal with 60 lives shows 0.6.
    float barScale(EnemyMapAI* ai) const { return ai->EnemyIDHP->transform()->localScale.x; }
};

TEST_F(EnemyMapAITest, AnAnimalStaysHiddenAndUntappableUntilItsFirstReveal) {
    EnemyMapAI* ai = animal(kCow, Vector3(2, 0, 0));
    EXPECT_TRUE(ai->CompareTag("Enemy"));
    EXPECT_EQ(ai->brain.get(), brain);
    EXPECT_EQ(ai->animalStats->animalString, "Cow");
    EXPECT_FALSE(bodyShown(ai));
    EXPECT_FALSE(colliderOn(ai));
    EXPECT_FALSE(ai->hasRevealed);
    // The 100 is only a starting value: the first reveal replaces it with the rolled health, so
    // tests that need the real figure read it after insightReveal().
    EXPECT_EQ(ai->animalLives, 100);

    ai->insightReveal();
    EXPECT_TRUE(bodyShown(ai));
    EXPECT_TRUE(colliderOn(ai));
    EXPECT_TRUE(ai->EnemyID->activeSelf());
}

// One scripted roll and what it must lead to. The order of draws is the order in which the reveal
// asks for random values, so a change in that order shifts every later value of the row.
struct RollCase {
    int species;
    int spiritLevel;
    std::vector<double> draws;  // level, coin, stars, strike, temper coin (species of temper 2)
    int level, stars, attackMax, health, xp, strike;
    bool aggressive;
};

TEST_F(EnemyMapAITest, TheFirstRevealRollsLevelStarsHealthAttackAndExperience) {
    // The two ankylosaurus rows differ in their last two draws: a strike of -1 and one of 0 both
    // end as 1, while a temper coin of 1 gives a passive animal and 0 an aggressive one.
    const RollCase cases[] = {
        // Base health 40 at level 8 with five stars: attack 3, health 60, experience 10.
        {kLion, 10, {8, 1, 5, 2}, 8, 5, 3, 60, 10, 2, true},
        // 60 x 1.05 is 63 exactly; a strike draw of -1 is 0, and level 5 lifts 0 to 1.
        {kAnkylosaurus, 10, {5, 0, 3, -1, 1}, 5, 3, 2, 63, 8, 1, false},
        {kAnkylosaurus, 10, {5, 0, 3, 0, 0}, 5, 3, 2, 63, 8, 1, true},
        // Heads gives one to three stars; level 1 keeps a strike of 0.
        {kSheep, 1, {1, 0, 1, 0}, 1, 1, 1, 17, 2, 0, false},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.species);
        staticV::spiritLevel = c.spiritLevel;
        EnemyMapAI* ai = animal(c.species, Vector3(2, 0, 0));
        // Values left over from the row before would be read as this row's level, so the script is
        // emptied before the new draws are queued.
        Random::ClearScript();
        for (double d : c.draws) Random::ScriptNext({d});
        ai->insightReveal();
        // Nothing may be left in the script: a reveal that skips a draw, such as the temper coin,
        // would leave one value behind.
        EXPECT_EQ(Random::ScriptedLeft(), 0u);
        EXPECT_EQ(ai->enemyLevel, c.level);
        EXPECT_EQ(ai->enemyIV, c.stars);
        EXPECT_EQ(ai->combatAttackMax, c.attackMax);
        EXPECT_EQ(ai->animalLivesMax, c.health);
        EXPECT_EQ(ai->animalLives, c.health);
        EXPECT_EQ(ai->xpWorth, c.xp);
        EXPECT_FLOAT_EQ(barScale(ai), c.health * 0.01f);
        EXPECT_EQ(ai->aggro, c.aggressive);
        // The flag means that the doubled first strike is used up. A passive animal starts with it
        // set, which is why it never strikes double, even after it has been provoked.
        EXPECT_EQ(ai->critAttacked, !c.aggressive);
        EXPECT_EQ(ai->IsInvoking("lookingAt"), c.aggressive);
        // An aggressive animal starts a strike within the reveal, and that strike rolls a strength
        // of its own, so the rolled first value can be compared for passive animals only.
        if (!c.aggressive) {
            EXPECT_EQ(ai->combatAttack, c.strike);
        }
        EXPECT_EQ(labelText(ai), ai->animalStats->animalString);
        Destroy(ai->gameObject());
        tick();
    }
}

TEST_F(EnemyMapAITest, TheLabelHangsAboveTheModelAndTheClipsGetTheirLayerAndSpeeds) {
    EnemyMapAI* ai = animal(kLion, Vector3(3, 0, 4));
    ai->insightReveal();
    GameObject* anchor = ai->pm->heightObj.get();
    EXPECT_EQ(ai->EnemyID->transform()->parent(), anchor->transform());
    // World positions are compared, so the 1.5 is a height above the model's anchor whatever the
    // scale of the anchor's parents.
    EXPECT_EQ(ai->EnemyID->transform()->position(), anchor->transform()->position() + Vector3(0, 1.5f, 0));
    EXPECT_EQ(ai->EnemyIDHP->transform()->parent(), ai->EnemyID->transform());
    EXPECT_EQ(ai->EnemyIDName->transform()->parent(), ai->EnemyID->transform());
    Animation* anim = ai->GetComponent<Animation>();
    AnimationState* attack = anim->GetState(ai->animalStats->attackAni);
    EXPECT_EQ(attack->layer, 2);
    EXPECT_FLOAT_EQ(attack->speed, ai->animalStats->attackSpeedAni);
    EXPECT_FLOAT_EQ(anim->GetState(ai->animalStats->deathAni)->speed, ai->animalStats->deathSpeedAni * 0.5f);
}

// The draws are not scripted here, so the test checks bounds. The health is worked out again from
// the stars that were actually rolled, because these vary from run to run.
TEST_F(EnemyMapAITest, AtSpiritLevelOneEveryWildAnimalIsLevelOne) {
    staticV::spiritLevel = 1;
    for (int n = 1; n <= 49; ++n) {
        EnemyMapAI* ai = animal(n, Vector3(2, 0, 0));
        ai->insightReveal();
        EXPECT_EQ(ai->enemyLevel, 1) << n;
        EXPECT_GE(ai->enemyIV, 1);
        EXPECT_LE(ai->enemyIV, 5);
        EXPECT_EQ(ai->animalLivesMax, StatFormulas::maxHealth(ai->animalStats->animalLives, 1, ai->enemyIV));
        EXPECT_GE(ai->xpWorth, 1);
        EXPECT_LE(ai->xpWorth, 50);
    }
}

// The player's z is the frame number, so lookatRotation.z equals it only in a frame in which the
// animal has just turned. With frames of 0.01 s the turns fall on frames 100, 104, 108 and so on.
TEST_F(EnemyMapAITest, AnAggressiveAnimalTurnsEveryFourHundredthsFromOneSecondUntilItsDefeat) {
    brain->guiStatus = 0;  // no strikes land
    EnemyMapAI* ai = animal(kLion, Vector3(0, 0, 0));
    ai->insightReveal();
    ASSERT_TRUE(ai->aggro);
    const double t0 = Time::timeAsDouble;
    std::vector<double> turns;
    for (int frame = 1; frame <= 130; ++frame) {
        // The player moves before the tick, so that a turn made in this frame sees this frame's
        // position. Whole numbers this small are exact as floats, which makes the comparison by ==
        // below reliable.
        player->transform()->setPosition(Vector3(5, 0, static_cast<float>(frame)));
        Engine::instance().tick(0.01);
        if (ai->lookatRotation.z == static_cast<float>(frame)) turns.push_back(Time::timeAsDouble - t0);
        if (frame == 120) ai->enemyDefeated();
    }
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(turns[0], 1.00, 1e-6);
    EXPECT_NEAR(turns[1], 1.04, 1e-6);
    EXPECT_NEAR(turns[2], 1.08, 1e-6);
    for (size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 0.04, 1e-6);
    // The defeat comes after the tick of frame 120, so a turn at 1.20 s is still allowed and none
    // may follow in the ten frames left.
    EXPECT_LE(turns.back(), 1.20 + 1e-6);
    EXPECT_FALSE(ai->IsInvoking("lookingAt"));
    // It turns about the vertical axis only, toward the player.
    EXPECT_NEAR(ai->transform()->eulerAngles().x, 0, 1e-3);
    // The target point is taken at the animal's own height, so a player standing higher or lower
    // does not tilt it.
    EXPECT_EQ(ai->lookatRotation.y, ai->transform()->position().y);
}

TEST_F(EnemyMapAITest, AnAggressiveAnimalsFirstStrikeIsDoubledAndLandsAfterItsTwoWaits) {
    EnemyMapAI* ai = animal(kLion, Vector3(2, 0, 0));
    staticV::spiritLevel = 8;
    // The roll: level 8, five stars, a first strike of 2; then the reveal's strike: strength 3, waits
    // 0.1 s and 0.2 s; the alpha neither blocks nor counters.
    Random::ScriptNext({8, 1, 5, 2, 3, 0.1, 0.2, 5, 5});
    ai->insightReveal();
    tick();
    // False means that the cooldown is running: the reveal has already started a strike, though
    // its waits of 0.1 s and 0.2 s are not over yet.
    EXPECT_FALSE(ai->playerDamageCooldownVar);
    tickFor(0.3);
    // The strength of 3 counts double: 50 - 2 * 3 = 44.
    EXPECT_FLOAT_EQ(staticV::alphaHealth, 44);
    EXPECT_TRUE(ai->critAttacked);
    EXPECT_TRUE(brain->attackedShowing);
    EXPECT_TRUE(pvp->attackingShowing);

    // Within 0.8 s of that strike's start no other strike begins; after it the next one is plain.
    ai->attackPlayer();
    // The call above is dropped and not queued. The health is still 44 half a second later,
    // although the strike's waits would be over by then.
    tickFor(0.5);
    EXPECT_FLOAT_EQ(staticV::alphaHealth, 44);
    tickFor(0.1);
    // At least 0.3 + 0.5 + 0.1 = 0.9 s have gone by since the first strike began, so this one is
    // let through. Its strength of 3 is taken once: 44 - 3 = 41.
    Random::ScriptNext({3, 0, 0.1, 5, 5});
    ai->attackPlayer();
    tickFor(0.2);
    EXPECT_FLOAT_EQ(staticV::alphaHealth, 41);
}

TEST_F(EnemyMapAITest, APassiveAnimalHitTurnsAggressiveAndStrikesBackButNeverDoubled) {
    EnemyMapAI* ai = animal(kCow, Vector3(2, 0, 0));
    // Level 1, tails on the coin, three stars and a strike of 1.
    Random::ScriptNext({1, 1, 3, 1});
    ai->insightReveal();
    ASSERT_FALSE(ai->aggro);
    const float before = ai->animalLives;

    // A strike of strength 0 hurts nothing and makes it no enemy.
    ai->applyDamage(0);
    EXPECT_FALSE(ai->aggro);
    EXPECT_TRUE(pvp->defendShowing);
    EXPECT_EQ(ai->animalLives, before);

    Random::ScriptNext({1, 0, 0.1, 5, 5});  // its strike back: 1 after 0 s and 0.1 s
    ai->applyDamage(4);
    EXPECT_TRUE(ai->aggro);
    EXPECT_EQ(ai->animalLives, before - 4);
    EXPECT_FLOAT_EQ(barScale(ai), (before - 4) * 0.01f);
    EXPECT_TRUE(pvp->attackedShowing);
    tickFor(0.2);
    // The strike back takes 1 from 50. A doubled one would leave 48.
    EXPECT_FLOAT_EQ(staticV::alphaHealth, 49);
}

TEST_F(EnemyMapAITest, AHitToExactlyZeroDefeatsAwardsTheExperienceAndStoresTheVictory) {
    staticV::spiritLevel = 8;
    staticV::alphaVictories = 9999;
    EnemyMapAI* ai = animal(kLion, Vector3(2, 0, 0));
    Random::ScriptNext({8, 1, 5, 2});
    ai->insightReveal();
    // Emptied after the reveal, so that whatever is found in it later was stored by the defeat.
    save->stored.clear();
    brain->guiStatus = 0;     // the reveal's strike does not land
    Random::ScriptNext({5});  // escape roll 5 of 0..8: the catch
    // The lion rolled above has exactly 60 lives, so this hit lands on zero without going below
    // it.
    ai->applyDamage(60);
    EXPECT_EQ(ai->animalLives, 0);
    EXPECT_FALSE(ai->IsInvoking("lookingAt"));
    EXPECT_FLOAT_EQ(barScale(ai), 0);
    EXPECT_EQ(labelText(ai), "10 combat xp");
    EXPECT_EQ(staticV::combatXP, 10);
    EXPECT_EQ(staticV::spiritXP, 10);
    // The count of victories stays at its ceiling of 9999, while the experience is still awarded.
    EXPECT_EQ(staticV::alphaVictories, 9999);
    EXPECT_EQ(brain->enemyMapAIDefeated.get(), ai);
    // A caught animal keeps its collider, whereas the one that escapes in the next test loses it
    // at once.
    EXPECT_TRUE(colliderOn(ai));
    // Skills first (eight values), then the herd with the victory.
    ASSERT_FALSE(save->stored.empty());
    EXPECT_EQ(save->stored.back(), 1);

    // Later reveals and strikes do nothing to it.
    const int xp = staticV::combatXP;
    ai->insightReveal();
    ai->applyDamage(5);
    EXPECT_EQ(staticV::combatXP, xp);
    EXPECT_EQ(ai->animalLives, 0);
}

TEST_F(EnemyMapAITest, AnEscapeFlickersTurnsToSpiritFloatsItsLabelAndPlaysTheEscapeSound) {
    staticV::spiritLevel = 8;
    EnemyMapAI* ai = animal(kLion, Vector3(2, 0, 0));
    Random::ScriptNext({8, 1, 5, 2});
    ai->insightReveal();
    brain->guiStatus = 0;
    Random::ScriptNext({1});  // escape roll 1 of 0..8 (rarity 3): it escapes
    ai->applyDamage(60);
    EXPECT_FALSE(colliderOn(ai));
    EXPECT_FALSE(bodyShown(ai));
    std::vector<bool> shown;
    // The body is hidden right after the hit and then changes every 0.2 s. The last two samples
    // are both true, because the flicker ends with the body shown, about 1.6 s after the hit.
    for (int step = 0; step < 8; ++step) {
        tickFor(0.2);
        shown.push_back(bodyShown(ai));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, true}));
    EXPECT_EQ(ai->pm->skinMesh->sharedMaterials()[0], brain->spiritMaterial);
    EXPECT_EQ(ai->pm->skinMesh->sharedMaterials()[1], brain->spiritMaterial);
    tickFor(1.0);
    EXPECT_EQ(labelText(ai), "Spirit escaped!");
    EXPECT_NE(ai->GetComponent<UpdateExtras>(), nullptr);
    // Not yet played about 2.6 s after the hit; the next 1.7 s must bring the sound exactly once.
    EXPECT_EQ(played(21), 0);
    tickFor(1.7);
    EXPECT_EQ(played(21), 1);
}

TEST_F(EnemyMapAITest, RiseAndVanishWaitsTwoSecondsThenRisesAFixedStepAFrameToAboveTheCamera) {
    const struct {
        float cameraHeight;
        // The height at which the object vanishes is 3 above a camera at 20 but 4 above one at 4,
        // so no single offset fits both rows.
        float vanishAbove;
    } cases[] = {{20, 23}, {4, 8}};
    brain->mainCamera = camera;
    for (auto& c : cases) {
        SCOPED_TRACE(c.cameraHeight);
        camera->transform()->setPosition(Vector3(0, c.cameraHeight, 0));
        GameObject* o = GameObject::Create("rising");
        auto* rise = o->AddComponent<UpdateExtras>();
        // The object destroys itself during the loop below, so its life is watched through the
        // reference; the plain pointers are not used after that.
        ObjectRef<GameObject> ref(o);
        tick();  // it starts
        tickFor(1.95);
        EXPECT_FALSE(rise->isReady);
        tick();
        // The frame that ends the wait only sets the flag. The height is still 0 and the first
        // step of 0.033 comes one frame later.
        EXPECT_TRUE(rise->isReady);
        EXPECT_EQ(o->transform()->position().y, 0);
        tick();
        EXPECT_FLOAT_EQ(o->transform()->position().y, 0.033f);
        float last = 0;
        int frames = 0;
        // To pass 23 at 0.033 a frame takes about 697 frames, so the limit of 2000 only ends the
        // loop if the object never vanishes.
        while (ref && frames < 2000) {
            last = ref->transform()->position().y;
            tick();
            ++frames;
        }
        EXPECT_FALSE(ref);
        // last is the height before the frame in which the object went: one more step passes the
        // limit, and last itself does not, apart from the rounding of many small additions.
        EXPECT_GT(last + 0.033f, c.vanishAbove);
        EXPECT_LE(last, c.vanishAbove + 1e-4f);
    }
}

TEST_F(EnemyMapAITest, BotsTakeTheirNamesOddsAndRaisedRarityFromTheirRecord) {
    const struct {
        int level;
        // Each figure is the N of a 1 in N chance, so a smaller one makes a stronger bot. Levels 2
        // and 3 pin the change of the heal odds from 50 to 10 exactly; the other changes lie
        // somewhere between two rows, such as critical between 3 and 5.
        int defend, critical, counter, heal;
    } rows[] = {{1, 100, 100, 100, 50}, {2, 100, 100, 100, 50}, {3, 100, 100, 100, 10}, {5, 100, 20, 100, 10},
                {10, 20, 20, 100, 10},  {15, 20, 20, 20, 10},   {25, 20, 20, 20, 8},    {30, 20, 10, 20, 8},
                {35, 10, 10, 20, 8},    {40, 10, 10, 10, 6},    {99, 10, 10, 10, 6}};
    for (auto& r : rows) {
        EnemyMapAI* bot = animal(kCow, Vector3(2, 0, 0));
        // Level and stars are set before the reveal, which keeps a bot's given level instead of
        // rolling one.
        bot->isPVP = true;
        bot->enemyLevel = r.level;
        bot->enemyIV = 4;
        bot->insightReveal();
        EXPECT_EQ(bot->enemyLevel, r.level);
        EXPECT_EQ(bot->combatDefendBonus, r.defend) << r.level;
        EXPECT_EQ(bot->combatCriticalBonus, r.critical) << r.level;
        EXPECT_EQ(bot->combatCounterBonus, r.counter) << r.level;
        EXPECT_EQ(bot->medicineHealBonus, r.heal) << r.level;
        Destroy(bot->gameObject());
    }
    tick();

    // Without an owner the bot goes by "anonymous" and its owner label is "'s"; with one, its own
    // name stands under "<owner>'s".
    const struct {
        const char *name, *owner, *shown, *ownerLabel;
    } names[] = {{"Daisy", "", "anonymous", "'s"},
                 {"", "", "anonymous", "'s"},
                 {"", "ann", "anonymous", "ann's"},
                 {"Daisy", "ann", "Daisy", "ann's"}};
    // The owner decides first: "Daisy" without an owner is still shown as "anonymous". A missing
    // name with an owner is "anonymous" as well, but keeps the label "ann's".
    for (auto& n : names) {
        EnemyMapAI* bot = animal(kCow, Vector3(2, 0, 0));
        bot->isPVP = true;
        bot->enemyName = n.name;
        bot->enemyNameOwner = n.owner;
        bot->insightReveal();
        EXPECT_EQ(labelText(bot), n.shown) << n.name << "/" << n.owner;
        ASSERT_TRUE(bot->textNameOwner);
        EXPECT_EQ(bot->textNameOwner->text, n.ownerLabel) << n.name << "/" << n.owner;
        EXPECT_EQ(bot->animalStats->rarity, 2);
        EXPECT_TRUE(bot->IsInvoking("pvpDespawn"));
        Destroy(bot->gameObject());
    }
}

TEST_F(EnemyMapAITest, ABotBlocksCountersAndHealsWithItsOdds) {
    EnemyMapAI* bot = animal(kCow, Vector3(2, 0, 0));
    bot->isPVP = true;
    // Level 40 gives odds of 10 for block, critical and counter and 6 for healing, so a scripted 0
    // is a success and a 3 or 4 is not.
    bot->enemyLevel = 40;
    bot->insightReveal();
    const float full = bot->animalLives;
    // Block (0 of 10), then no counter: nothing lost, the defend banner.
    Random::ScriptNext({0, 3});
    bot->applyDamage(5);
    EXPECT_EQ(bot->animalLives, full);
    EXPECT_TRUE(pvp->defendShowing);
    EXPECT_FALSE(bot->aggro);
    // No block, a counter: the cooldown is lifted and it strikes at once.
    bot->playerDamageCooldownVar = false;
    // The 4 misses the block and the 0 brings the counter; the values after them feed the strike
    // that follows.
    Random::ScriptNext({4, 0, 1, 0, 0, 5, 5, 4, 0, 0.1});
    bot->applyDamage(5);
    EXPECT_TRUE(pvp->counterShowing);
    EXPECT_EQ(bot->animalLives, full - 5);
    // A heal roll of 0 (1 in 6) gives back 1, never past the maximum.
    Random::ClearScript();
    Random::ScriptNext({0});
    bot->pvpHeal();
    EXPECT_EQ(bot->animalLives, full - 4);
    bot->animalLives = full;
    Random::ScriptNext({0});
    bot->pvpHeal();
    EXPECT_EQ(bot->animalLives, full);
}

TEST_F(EnemyMapAITest, ABotLeftBehindIsGoneAtTheNextTenSecondCheck) {
    EnemyMapAI* bot = animal(kCow, Vector3(0, 0, 0));
    bot->isPVP = true;
    brain->guiStatus = 0;
    ObjectRef<GameObject> ref(bot->gameObject());
    bot->insightReveal();
    // The distance of 33 at the first check keeps the bot, and 34 at the second removes it. Being
    // too far away in between changes nothing: at about 19 s the bot is still there, and it goes
    // once 20 s have passed.
    player->transform()->setPosition(Vector3(0, 0, 33));
    tickFor(10.05);
    EXPECT_TRUE(ref);
    player->transform()->setPosition(Vector3(0, 0, 34));
    tickFor(9.0);
    EXPECT_TRUE(ref);
    tickFor(1.05);
    EXPECT_FALSE(ref);
}

}  // namespace
