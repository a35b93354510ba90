/*
 * Checks that staticV::resetForTests() brings back the starting values. Each row of the table
 * pairs a field's name with a function that reads the field and the value it should have. The
 * reads happen when the test runs, after the reset, so building the table early does no harm. A
 * new field is covered only once it has a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "services/staticV.h"

namespace {

using Value = std::variant<int, float, bool, std::string>;

struct Initial {
    const char* name;
    Value (*read)();
    Value expected;
};

// The type of v picks the variant's alternative and has to match the field's own type. Writing 1
// for a float field would compare an int with a float, which are unequal even at the same value.
#define FIELD(f, v)                                    \
    {                                                  \
#f, [] { return Value(staticV::f); }, Value(v) \
    }

// The initial values the rest of the game relies on (a new player keeps all of them but the herd).
const std::vector<Initial> kInitial = {
    FIELD(alphaName, std::string()),
    FIELD(alphaVictories, 0),
    FIELD(alphaDistance, 0),
    FIELD(alphaCaptures, 0),
    FIELD(alphaAnimalNo, 1),
    FIELD(alphaIV, 1),
    FIELD(alphaLevel, 1),
    FIELD(alphaHealth, 1.0f),
    FIELD(alphaHealthMax, 1.0f),
    FIELD(alphaCombatAttackMax, 1),
    FIELD(alphaAnimalColour, 1),
    FIELD(alphaSpiritColour, 1),
    FIELD(alphaSpiritSticker, 0),
    FIELD(alphaSpiritStickerColour, 1),
    FIELD(spiritEnergy, 10),
    FIELD(spiritEnergyMax, 15),
    FIELD(spiritXP, 0),
    FIELD(spiritLevel, 1),
    FIELD(insightXP, 0),
    FIELD(insightLevel, 1),
    FIELD(combatXP, 0),
    FIELD(combatLevel, 1),
    FIELD(medicineXP, 0),
    FIELD(medicineLevel, 1),
    FIELD(herdMax, 10),
    FIELD(herdMaxOverall, 50),
    FIELD(herdsString, std::string()),
    FIELD(herdName, std::string()),
    FIELD(totalTiles, 0),
    FIELD(eventType, 0),
    FIELD(eventAnimalSpawn, 0),
    FIELD(eventMapSpawn, 0),
    FIELD(season, 1),
    FIELD(bloom, 1),
    FIELD(ssao, 1),
    FIELD(dof, 2),
    FIELD(aa, 2),
    FIELD(buid, std::string()),
    FIELD(remoteVersion, 0),
    FIELD(thisVersion, 24),
    FIELD(displayedVersion, 2),
    FIELD(news, std::string()),
    FIELD(spiritUnlocks, std::string()),
    FIELD(playerName, std::string()),
    FIELD(enemyToSpawn, 30),
    FIELD(partsToSpawn, 40),
    FIELD(volumeStatus, 3),
    FIELD(scoresAlpha, std::string()),
    FIELD(playOffline, false),
    FIELD(tutorialScene, false),
    FIELD(tutorialStatus, 0),
};
#undef FIELD

// Changes fields of all four types in Value first, so a reset that does nothing can't pass.
TEST(StaticVTest, ResetForTestsRestoresEveryInitialValue) {
    staticV::spiritEnergy = 3;
    staticV::alphaHealth = 0.25f;
    staticV::herdsString = "x";
    staticV::playOffline = true;
    staticV::dof = 1;
    staticV::resetForTests();
    for (const auto& f : kInitial) EXPECT_EQ(f.read(), f.expected) << f.name;
}

}  // namespace
