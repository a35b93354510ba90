#pragma once
// The game state that outlives scene loads: one process-wide record of static fields, read and
// written directly as staticV::spiritEnergy from the main thread only. Values start at their initial
// values when the process starts and the game never resets them; the start scene fills them from the
// saved game and the server check.
//
// Every field, its type and its initial value is listed once in FENWISP_STATICV_FIELDS, so that the
// declarations, the definitions and resetForTests() cannot drift apart.
#include <string>

// X(type, name, initial value)
#define FENWISP_STATICV_FIELDS(X)       \
    X(std::string, alphaName, "")       \
    X(int, alphaVictories, 0)           \
    X(int, alphaDistance, 0)            \
    X(int, alphaCaptures, 0)            \
    X(int, alphaAnimalNo, 1)            \
    X(int, alphaIV, 1)                  \
    X(int, alphaLevel, 1)               \
    X(float, alphaHealth, 1.0f)         \
    X(float, alphaHealthMax, 1.0f)      \
    X(int, alphaCombatAttackMax, 1)     \
    X(int, alphaAnimalColour, 1)        \
    X(int, alphaSpiritColour, 1)        \
    X(int, alphaSpiritSticker, 0)       \
    X(int, alphaSpiritStickerColour, 1) \
    X(int, spiritEnergy, 10)            \
    X(int, spiritEnergyMax, 15)         \
    X(int, spiritXP, 0)                 \
    X(int, spiritLevel, 1)              \
    X(int, insightXP, 0)                \
    X(int, insightLevel, 1)             \
    X(int, combatXP, 0)                 \
    X(int, combatLevel, 1)              \
    X(int, medicineXP, 0)               \
    X(int, medicineLevel, 1)            \
    X(int, herdMax, 10)                 \
    X(int, herdMaxOverall, 50)          \
    X(std::string, herdsString, "")     \
    X(std::string, herdName, "")        \
    X(int, totalTiles, 0)               \
    X(int, eventType, 0)                \
    X(int, eventAnimalSpawn, 0)         \
    X(int, eventMapSpawn, 0)            \
    X(int, season, 1)                   \
    X(int, bloom, 1)                    \
    X(int, ssao, 1)                     \
    X(int, dof, 2)                      \
    X(int, aa, 2)                       \
    X(std::string, buid, "")            \
    X(int, remoteVersion, 0)            \
    X(int, thisVersion, 24)             \
    X(int, displayedVersion, 2)         \
    X(std::string, news, "")            \
    X(std::string, spiritUnlocks, "")   \
    X(std::string, playerName, "")      \
    X(int, enemyToSpawn, 30)            \
    X(int, partsToSpawn, 40)            \
    X(int, volumeStatus, 3)             \
    X(std::string, scoresAlpha, "")     \
    X(bool, playOffline, false)         \
    X(bool, tutorialScene, false)       \
    X(int, tutorialStatus, 0)

class staticV {
  public:
    staticV() = delete;

#define FENWISP_STATICV_DECLARE(type, name, init) static inline type name = init;
    FENWISP_STATICV_FIELDS(FENWISP_STATICV_DECLARE)
#undef FENWISP_STATICV_DECLARE

    // Puts every field back to its initial value. Test fixtures only: the game itself never calls it.
    static void resetForTests();
};
