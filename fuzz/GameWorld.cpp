/*
 * Gives each fuzz input a clean game and checks the numbers that a load leaves in it. The
 * constructor and destructor both reset the engine and the static game state, which are shared by
 * the whole program, so nothing of them passes from one input to the next. A target first creates
 * the world, then puts its values in the open preference store, then calls the load check, which
 * reads the results back from the static state.
 */
#include "fuzz/GameWorld.h"

#include <string>

#include "controllers/Brain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzTarget.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace Fuzz {

GameWorld::GameWorld(uint32_t seed) {
    QuietEngine();
    Engine::reset();
    staticV::resetForTests();
    Random::InitState(seed);
    PlayerPrefs::Open(kMemoryOnlyStore);
}

GameWorld::~GameWorld() {
    Engine::reset();
    PlayerPrefs::Reset();
    staticV::resetForTests();
}

void LoadSavedGameInRange() {
    GameObject* go = GameObject::Create("Services");
    SaveLoad* save = go->AddComponent<SaveLoad>();
    save->censor = go->AddComponent<Censor>();
    Engine::instance().tick(0.02);
    save->loadGame();

    using S = staticV;
    struct Range {
        const char* name;
        int value, lowest, highest;
    };
    // Some limits depend on levels loaded in the same pass: with spiritLevel 3, spiritXP may be 0
    // to 30. The level rows bound those levels in turn, so a huge level cannot excuse a huge XP.
    const Range ranges[] = {
        {"herdMax", S::herdMax, 10, Brain::herdMaxOverallFor(S::spiritLevel)},
        {"spiritEnergy", S::spiritEnergy, 0, Brain::spiritEnergyMaxFor(S::spiritLevel)},
        {"spiritEnergyMax", S::spiritEnergyMax, Brain::spiritEnergyMaxFor(1),
         Brain::spiritEnergyMaxFor(Brain::kSpiritLevelCap)},
        {"spiritXP", S::spiritXP, 0, S::spiritLevel * 10},
        {"spiritLevel", S::spiritLevel, 1, Brain::kSpiritLevelCap},
        {"insightXP", S::insightXP, 0, S::insightLevel * 10},
        {"insightLevel", S::insightLevel, 1, Brain::kSkillLevelCap},
        {"combatXP", S::combatXP, 0, S::combatLevel * 10},
        {"combatLevel", S::combatLevel, 1, Brain::kSkillLevelCap},
        {"medicineXP", S::medicineXP, 0, S::medicineLevel * 10},
        {"medicineLevel", S::medicineLevel, 1, Brain::kSkillLevelCap},
        {"volumeStatus", S::volumeStatus, 0, 3},
        {"bloom", S::bloom, 1, 2},
        {"ssao", S::ssao, 1, 2},
        {"dof", S::dof, 1, 2},
        {"aa", S::aa, 1, 2},
        {"tutorialStatus", S::tutorialStatus, 0, 1},
    };
    // Both ends of a range are allowed.
    for (const Range& r : ranges)
        if (r.value < r.lowest || r.value > r.highest)
            Fail((std::string("loaded ") + r.name + " " + std::to_string(r.value) + " is out of range")
                     .c_str(),
                 __FILE__, __LINE__);
}

}  // namespace Fuzz
