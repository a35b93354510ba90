// A whole fight in the running map scene: an animal near the alpha is revealed, tapped until it
// falls, strikes back on the way, and the changed health, the victory and the combat experience are
// stored.
#include <string>
#include <vector>

#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

// A strong alpha (a lion of level 20 with five stars) and five more members: no tutorial popup.
const std::string kFighters =
    "5|20|0|0|Leo|5|0|75|1|1|0|1|1/12|3|1|2|Woolly|4|0|20|2|5|1|3|1/9|1|0|0||1|0|13|1|1|0|1|1/"
    "14|2|0|0||2|0|7|1|1|0|1|1/9|1|0|0||1|0|13|1|1|0|1|1/11|1|0|0||5|0|10|1|1|0|1|1";

std::string stored(int index) {
    return SaveLoad::unscramble(PlayerPrefs::GetString(SaveLoad::keyOf(index)));
}

// The stored alpha record's fields (the herd is kept with "{}" for "|").
std::vector<std::string> storedAlpha() {
    std::string herd = PlayerPrefs::GetString(SaveLoad::keyOf(1));
    for (size_t at = herd.find("{}"); at != std::string::npos; at = herd.find("{}", at + 1))
        herd.replace(at, 2, "|");
    return HerdMemberRecord::SplitFields(HerdMemberRecord::SplitHerd(herd)[0]);
}

class CombatScene : public BrainScene {};

TEST_F(CombatScene, ATappedAnimalIsFoughtToDefeatAndTheFightIsStored) {
    start(kFighters);
    ASSERT_EQ(staticV::alphaCombatAttackMax, 7);
    const float fullHealth = staticV::alphaHealth;

    // A boar placed as a spawner places it, beside the alpha.
    const Vector3 at = player()->transform()->position() + Vector3(3, 0, 1);
    GameObject* boar = Instantiate(brain->animalStats->animalAni[15], at, Quaternion::identity());
    auto* ai = boar->AddComponent<EnemyMapAI>();
    ai->animalNo = 15;
    ai->Setup();
    staticV::spiritLevel = 30;  // wild animals up to level 30: it strikes hard enough to be felt
    ASSERT_TRUE(tickUntil([&] { return ai->hasRevealed; }, 3.5));
    const int xp = ai->xpWorth;
    const int victories = staticV::alphaVictories;

    Camera* cam = brain->mainCamera->GetComponent<Camera>();
    int taps = 0;
    float lowest = fullHealth;
    while (ai->animalLives > 0 && taps < 60) {
        const Vector3 s = cam->WorldToScreenPoint(ai->transform()->position() + Vector3(0, 0.6f, 0));
        InputInjector::tap(Vector2(s.x, s.y));
        tickFor(0.5);
        ++taps;
        if (staticV::alphaHealth < lowest) {
            lowest = staticV::alphaHealth;
            // Every change of the alpha's health is stored with the herd at once.
            EXPECT_EQ(HerdMemberRecord::HealthValue(storedAlpha()), staticV::alphaHealth);
        }
    }
    EXPECT_LE(ai->animalLives, 0);
    EXPECT_GT(taps, 1);
    EXPECT_LT(lowest, fullHealth) << "the boar never struck back";
    EXPECT_EQ(staticV::combatXP, xp);
    EXPECT_EQ(stored(9), std::to_string(xp));
    EXPECT_EQ(staticV::alphaVictories, victories + 1);
    EXPECT_EQ(storedAlpha()[HerdMemberRecord::Victories], std::to_string(victories + 1));
    EXPECT_EQ(brain->enemyMapAIDefeated.get(), ai);
}

// The headless run of tests/data/fight.input, as the app makes it.
TEST_F(CombatScene, TheFightScriptDefeatsAnAnimalNearTheAlphaAndStoresTheCombatExperience) {
    playScript("fight.input");

    runUntil(3.5);
    ASSERT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->messageStatus, 0);
    int near = 0;
    for (GameObject* a : GameObject::FindGameObjectsWithTag("Enemy"))
        if (Vector3::Distance(a->transform()->position(), player()->transform()->position()) <=
            brain->touchRange)
            if (a->GetComponent<EnemyMapAI>()->hasRevealed) ++near;
    EXPECT_GE(near, 1) << "no animal revealed near the alpha";

    runUntil(16);
    EnemyMapAI* fought = brain->enemyMapAIDefeated.get();
    ASSERT_NE(fought, nullptr) << "no animal was defeated";
    EXPECT_LE(fought->animalLives, 0);
    EXPECT_GT(staticV::alphaHealth, 0);
    EXPECT_GE(staticV::combatXP + 10 * (staticV::combatLevel - 1), fought->xpWorth);
    EXPECT_EQ(stored(9), std::to_string(staticV::combatXP));
    EXPECT_EQ(stored(10), std::to_string(staticV::combatLevel));
    EXPECT_EQ(storedAlpha()[HerdMemberRecord::Victories], "1");
}

// What the player sees of the map start and the first fight of fight.input at 960 x 640: pixels of
// the alpha and of the animal it fights. The packaged start stands among tall buildings; before the
// fight the camera looks at the alpha past the tallest, which the den flattens (else it shows
// see-through).
TEST_F(CombatScene, TheAlphaAndItsOpponentStayInViewFromTheMapStartThroughTheFirstFight) {
    playScript("fight.input");
    for (double t : {3.2, 4.1, 4.6, 5.5, 7.0, 8.0}) {
        runUntil(t);
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        ASSERT_TRUE(brain->playerModel);
        EXPECT_GT(pixelsShown(brain->playerModel.get()), 200);
        if (t < 4) continue;  // the doberman is revealed at 3.4 s and fought from 4 s
        EnemyMapAI* opponent = brain->enemyMapAI.get();
        ASSERT_NE(opponent, nullptr);
        EXPECT_GT(pixelsShown(opponent->gameObject()), 300);
    }
}

}  // namespace
