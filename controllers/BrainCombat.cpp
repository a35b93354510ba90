// The player's side of a fight: strikes, blocks, counters, the combat banners and the defeated screen.
//
// Not built yet: fights do nothing and the defeated screen draws nothing.
#include "controllers/Brain.h"

void Brain::playerAttacking() {}

void Brain::setCombatAttack() {}

void Brain::attackingGUIShow() {}

void Brain::attackedGUIShow() {}

void Brain::defendGUIShow() {}

void Brain::criticalGUIShow() {}

void Brain::counterGUIShow() {}

void Brain::applyDamage(int /*amount*/) {}

void Brain::defeatedGUI() {}

bool Brain::pvpBannerFlags(std::array<bool, 5>& /*flags*/) const { return false; }
