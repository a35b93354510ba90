// The limit popups (energy, exploration, spirit storage, catches), the water and offline notices, and
// the advert rewards.
//
// Not built yet: the popups draw nothing and rewards grant nothing.
#include "controllers/Brain.h"

void Brain::energyEmptyGUI() {}

void Brain::maxTilesGUI() {}

void Brain::herdSizeLimitGUI() {}

void Brain::catchesEmptyGUI() {}

void Brain::onWaterGUI() {}

void Brain::playofflineLimitGUI() {}

void Brain::rewardResult(int /*status*/) {}
