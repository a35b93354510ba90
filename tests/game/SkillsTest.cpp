// Skills: experience and level-ups with their floating texts, caps, the bars, the bonus table, the
// absolute herd cap, spirit energy, the stored values and the skill-unlocks popup.
#include <string>
#include <vector>

#include "creatures/PlayerModel.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/CreatureWorld.h"

namespace {

using namespace creaturetest;

class Skills : public CreatureWorld {
  protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // The alpha's label anchor, where level-up texts appear.
        GameObject* model = GameObject::Create("Alpha");
        auto* pm = model->AddComponent<PlayerModel>();
        GameObject* anchor = GameObject::Create("HeightObj", model->transform());
        // Level-up texts are placed from this point, 2 less in x and in steps of 0.75 upwards:
        // medicine at y = 2, combat at 2.75, insight at 3.5 and spirit at 4.25, so that texts made
        // together stay apart.
        anchor->transform()->setPosition(Vector3(4, 2, 6));
        pm->heightObj = anchor;
        brain->alphaPlayerModel = pm;
        brain->heightScale = 2;
        radar = GameObject::Create("Insight")->AddComponent<ParticleSystem>();
        brain->insight = radar->gameObject();
    }
    // Floating texts made so far, by their text.
    std::vector<std::pair<std::string, Vector3>> texts() const {
        // Lists the texts in the engine's object order, which the tests read as the order of
        // making. rfind with position 0 matches only at the start, so it is a test for the name's
        // prefix.
        std::vector<std::pair<std::string, Vector3>> out;
        for (auto& o : Engine::instance().objects())
            if (o->name.rfind("3D Text", 0) == 0)
                out.emplace_back(o->GetComponent<TextMesh>()->text, o->transform()->position());
        return out;
    }
    ParticleSystem* radar = nullptr;
};

TEST_F(Skills, ExperienceEqualToTheNeedDoesNotLevelUpOneMoreDoesAndRestartsAtZero) {
    staticV::combatLevel = 3;
    // Spirit gets the combat gains too; at level 5 it needs 50, so 31 does not raise it and the
    // combat text is the only one.
    staticV::spiritLevel = 5;
    brain->combatLevelUp(30);  // need 30 at level 3
    EXPECT_EQ(staticV::combatLevel, 3);
    EXPECT_EQ(staticV::combatXP, 30);
    EXPECT_EQ(brain->xpCombatNeeded, 30);
    EXPECT_TRUE(texts().empty());

    brain->combatLevelUp(1);  // 31 = level x 10 + 1
    EXPECT_EQ(staticV::combatLevel, 4);
    // The point above the need is dropped, not carried over: 31 - 30 does not leave 1.
    EXPECT_EQ(staticV::combatXP, 0);
    EXPECT_EQ(brain->xpCombatNeeded, 40);
    // Spirit got both gains too: 31 of 50 at level 5.
    EXPECT_EQ(staticV::spiritLevel, 5);
    EXPECT_EQ(staticV::spiritXP, 31);
    auto made = texts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, "Combat level up!");
    EXPECT_EQ(made[0].second, Vector3(2, 2.75f, 6));
}

TEST_F(Skills, OneGainOfElevenAtLevelOneRaisesTheSkillAndSpiritWithTheirTextsApart) {
    // Level 1 needs 10, so 11 is the smallest gain that raises combat, and the same 11 raise
    // spirit from its own level 1.
    brain->combatLevelUp(11);
    EXPECT_EQ(staticV::combatLevel, 2);
    EXPECT_EQ(staticV::spiritLevel, 2);
    auto made = texts();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].first, "Combat level up!");
    EXPECT_EQ(made[1].first, "Spirit level up!");
    EXPECT_EQ(made[1].second, Vector3(2, 4.25f, 6));

    // Spirit is now at level 2 and needs 20. The insight gain brings it to 11, with no text; the
    // medicine gain makes 22, which is why the spirit text comes last.
    brain->insightLevelUp(11);
    brain->medicineLevelUp(11);  // spirit: 22 of 20
    made = texts();
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(made[2].first, "Insight level up!");
    EXPECT_EQ(made[2].second, Vector3(2, 3.5f, 6));
    EXPECT_EQ(made[3].first, "Medicine level up!");
    EXPECT_EQ(made[3].second, Vector3(2, 2, 6));
    EXPECT_EQ(made[4].first, "Spirit level up!");
    EXPECT_EQ(staticV::spiritLevel, 3);
}

TEST_F(Skills, EveryGainStoresTheEightSkillValuesInOrder) {
    brain->medicineLevelUp(3);
    const std::vector<int> eight = {5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(save->stored, eight);
    // Values are stored scrambled, so they are read back through unscramble(). Keys 11 and 5 both
    // hold 3 because the medicine gain went to spirit as well.
    EXPECT_EQ(SaveLoad::unscramble(PlayerPrefs::GetString(SaveLoad::keyOf(11))), "3");
    EXPECT_EQ(SaveLoad::unscramble(PlayerPrefs::GetString(SaveLoad::keyOf(5))), "3");

    // Cleared so that the list shows the second gain alone: a gain in spirit only still stores all
    // eight.
    save->stored.clear();
    brain->spiritLevelUp(2);
    EXPECT_EQ(save->stored, eight);
}

TEST_F(Skills, CapsStopTheSkillButItsGainsStillReachSpiritUntilSpiritIsCapped) {
    staticV::combatLevel = 50;
    staticV::combatXP = 7;
    staticV::spiritLevel = 99;
    // Level 99 needs 990. The first 10 brings spirit to exactly 990, which is not enough; the
    // second makes 1000 and lifts it to 100 with its experience at 0.
    staticV::spiritXP = 980;
    brain->combatLevelUp(10);
    EXPECT_EQ(staticV::combatLevel, 50);
    EXPECT_EQ(staticV::combatXP, 7);
    EXPECT_EQ(staticV::spiritLevel, 99);
    EXPECT_EQ(staticV::spiritXP, 990);
    brain->combatLevelUp(10);
    EXPECT_EQ(staticV::spiritLevel, 100);
    EXPECT_EQ(staticV::spiritXP, 0);
    brain->spiritLevelUp(500);
    EXPECT_EQ(staticV::spiritLevel, 100);
    EXPECT_EQ(staticV::spiritXP, 0);
}

TEST_F(Skills, BarsRunFromTwoToEightyScaledAndAreFullAtTheCap) {
    const float hs = brain->heightScale;
    staticV::insightLevel = 4;  // need 40
    // 0 of 40 would be a bar of no width; the floor of 2 keeps a stub in sight.
    brain->insightLevelUp(0);
    EXPECT_FLOAT_EQ(brain->xpInsightBarCurrent, 2 * hs);
    brain->insightLevelUp(1);  // 80 x 1 / 40 = 2
    EXPECT_FLOAT_EQ(brain->xpInsightBarCurrent, 2 * hs);
    brain->insightLevelUp(19);  // 20 of 40
    EXPECT_FLOAT_EQ(brain->xpInsightBarCurrent, 40 * hs);
    brain->insightLevelUp(20);  // 40 of 40
    EXPECT_FLOAT_EQ(brain->xpInsightBarCurrent, 80 * hs);

    // A skill at its cap shows a full bar: loaded there (its need never worked out) or just reached.
    staticV::medicineLevel = 50;
    staticV::medicineXP = 12;
    brain->medicineLevelUp(0);
    // With a need of 0 the usual share cannot be worked out, so a capped skill has to get its full
    // bar without that division.
    EXPECT_EQ(brain->xpMedicineNeeded, 0);
    EXPECT_FLOAT_EQ(brain->xpMedicineBarCurrent, 80 * hs);
    staticV::combatLevel = 49;
    // 490 is exactly the need at level 49, so a single point tips combat to the cap, where the bar
    // has to be full although the experience starts again.
    staticV::combatXP = 490;
    brain->combatLevelUp(1);
    ASSERT_EQ(staticV::combatLevel, 50);
    EXPECT_FLOAT_EQ(brain->xpCombatBarCurrent, 80 * hs);
    staticV::spiritLevel = 100;
    staticV::spiritXP = 0;
    brain->spiritLevelUp(0);
    EXPECT_FLOAT_EQ(brain->xpSpiritBarCurrent, 80 * hs);
}

TEST_F(Skills, SpiritEnergyClampsToZeroAndTheCapAndIsStored) {
    staticV::spiritEnergy = 3;
    staticV::spiritEnergyMax = 10;
    // 3 - 5 stops at 0 and 0 + 40 stops at 10; both calls store value 3 even though the result was
    // cut.
    brain->spiritEnergyUp(-5);
    EXPECT_EQ(staticV::spiritEnergy, 0);
    brain->spiritEnergyUp(40);
    EXPECT_EQ(staticV::spiritEnergy, 10);
    EXPECT_EQ(save->stored, (std::vector<int>{3, 3}));
}

struct BonusRow {
    int level;
    int energyMax, herdOverall;
    int catchChances;
    // From level 2 on the rows give touch range as 6 + 0.14 x level and radar size as 0.9 + 0.022
    // x level, so level 10 has 7.4 and 1.12. Level 1 stays at the plain 6 and 0.9.
    float touchRange, radarSize;
    // The last three shrink as combat grows, from 100 to 20 to 10; where they are 100 the popup
    // speaks of 1%.
    int seBonus, block, critical, counter;
    int healBonus, xpBonus;
    float captured;
};

TEST_F(Skills, TheBonusTableFollowsEachSkillLevel) {
    // One level drives all four skills in each row.
    const BonusRow rows[] = {
        {1, 10, 50, 3, 6, 0.9f, 0, 100, 100, 100, 50, 0, 0.3f},
        {2, 10, 50, 3, 6.28f, 0.944f, 0, 100, 100, 100, 50, 0, 0.3f},
        {3, 11, 50, 3, 6.42f, 0.966f, 1, 100, 100, 100, 10, 0, 0.3f},
        {5, 12, 55, 3, 6.7f, 1.01f, 1, 100, 20, 100, 10, 0, 0.5f},
        {10, 13, 55, 4, 7.4f, 1.12f, 1, 20, 20, 100, 10, 1, 0.5f},
        {15, 14, 60, 4, 8.1f, 1.23f, 1, 20, 20, 20, 10, 1, 0.6f},
        {25, 15, 60, 4, 9.5f, 1.45f, 3, 20, 20, 20, 8, 1, 0.6f},
        {30, 16, 65, 5, 10.2f, 1.56f, 3, 20, 10, 20, 8, 1, 0.8f},
        {35, 17, 65, 5, 10.9f, 1.67f, 3, 10, 10, 20, 8, 2, 0.8f},
        {45, 18, 65, 5, 12.3f, 1.89f, 3, 10, 10, 10, 6, 2, 0.8f},
        {50, 20, 70, 6, 13, 2.0f, 5, 10, 10, 10, 6, 2, 1.0f},
    };
    for (const BonusRow& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        staticV::spiritLevel = staticV::insightLevel = staticV::combatLevel = staticV::medicineLevel =
            r.level;
        brain->setLevelBonuses();
        EXPECT_EQ(staticV::spiritEnergyMax, r.energyMax);
        EXPECT_EQ(staticV::herdMaxOverall, r.herdOverall);
        EXPECT_EQ(brain->catchChancesMax, r.catchChances);
        EXPECT_NEAR(brain->touchRange, r.touchRange, 1e-5);
        EXPECT_NEAR(radar->main.startSize, r.radarSize, 1e-5);
        EXPECT_EQ(brain->combatSEBonus, r.seBonus);
        EXPECT_EQ(brain->combatDefendBonus, r.block);
        EXPECT_EQ(brain->combatCriticalBonus, r.critical);
        EXPECT_EQ(brain->combatCounterBonus, r.counter);
        EXPECT_EQ(brain->medicineHealBonus, r.healBonus);
        EXPECT_EQ(brain->medicineXPBonus, r.xpBonus);
        EXPECT_FLOAT_EQ(brain->capturedHealBonus, r.captured);
    }
}

TEST_F(Skills, TheUnlocksPopupShowsEachSkillsRowsAndWrapsAround) {
    staticV::spiritLevel = 12;
    staticV::herdMax = 14;
    // The popup's text quotes the bonus maxima, so they are worked out first: level 12 falls in
    // the step that began at 10, which gives 55 and 13.
    brain->setLevelBonuses();
    brain->unlockLevelSelected = 1;
    brain->unlockActive = 4;
    brain->setLevelUnlocksInfo();
    EXPECT_EQ(brain->unlockTotal, 10);
    EXPECT_EQ(brain->unlockLevel, 10);
    EXPECT_EQ(brain->unlockDesc, "13 spirit energy");
    EXPECT_EQ(brain->currentLevel, 12);
    EXPECT_EQ(
        brain->levelsDesc,
        "spirit\n\n- each level increases wild animal levels\n\ncurrent:\nspirit storage: 14\nmax storage: "
        "55\nmax spirit energy: 13");

    // Rows count from 1, so 12 is insight's last row, the one for level 50.
    brain->unlockLevelSelected = 2;
    brain->unlockActive = 12;
    brain->setLevelUnlocksInfo();
    EXPECT_EQ(brain->unlockTotal, 12);
    EXPECT_EQ(brain->unlockLevel, 50);
    EXPECT_EQ(brain->unlockDesc, "extra catch chance\n(6 total)");

    // Row 12 is beyond the ten combat rows.
    brain->unlockLevelSelected = 3;
    brain->setLevelUnlocksInfo();
    EXPECT_EQ(brain->unlockActive, 1);
    EXPECT_EQ(brain->unlockDesc, "auto defend some\nlow level enemies\n1% crit, defend, counter");

    // The popup: the previous arrow wraps to the last row, the mark shows whether it is reached.
    brain->heightScale = 2;
    auto* driver = GameObject::Create("gui")->AddComponent<GuiDriver>();
    driver->brain = brain;
    driver->screen = &Brain::LevelsGUI;
    brain->messageStatus = 7;
    tick();
    EXPECT_NE(GUI::drawList().find("level: 1"), nullptr);
    EXPECT_NE(GUI::drawList().findStyle("accept"), nullptr);
    InputInjector::tapRect(Rect(480 - 240, 320 + 40, 80, 80));
    tick(2);
    EXPECT_EQ(brain->unlockActive, 10);
    EXPECT_NE(GUI::drawList().find("level: 50"), nullptr);
    // Combat has not reached 50, so this row carries the deny mark.
    EXPECT_NE(GUI::drawList().findStyle("deny"), nullptr);
    EXPECT_EQ(played(0), 1);
}

}  // namespace
