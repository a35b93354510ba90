// Spirit energy, the four skills and their bonuses, and the skill-unlocks popup.
//
// Not built yet but for spirit energy: gains change nothing and the popup draws nothing.
#include "controllers/Brain.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

void Brain::spiritEnergyUp(int amount) {
    staticV::spiritEnergy += amount;
    if (staticV::spiritEnergy > staticV::spiritEnergyMax) staticV::spiritEnergy = staticV::spiritEnergyMax;
    if (staticV::spiritEnergy < 0) staticV::spiritEnergy = 0;
    if (SaveLoad* save = sl.get()) save->crypt(3);
}

void Brain::spiritLevelUp(int /*amount*/) {}

void Brain::insightLevelUp(int /*amount*/) {}

void Brain::combatLevelUp(int /*amount*/) {}

void Brain::medicineLevelUp(int /*amount*/) {}

void Brain::setLevelBonuses() {}

void Brain::setLevelUnlocksInfo() {}

void Brain::LevelsGUI() {}
