// The herd screen, its popups and the spirit-look outline.
//
// Not built yet: all draw nothing.
#include "controllers/Brain.h"

void Brain::herdGUI() {}

void Brain::spiritOverlayGUI() {}

void Brain::herdStatsGUI() {}

void Brain::abandonGUI() {}

void Brain::levelUpGUI() {}
