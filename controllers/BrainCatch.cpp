// The catch flow: the pause and move into the catch stage, the catch screen, its help popup, the end of
// the catch, and the list of species that also appear in green zones.
//
// Not built yet: nothing happens and nothing is drawn.
#include "controllers/Brain.h"

Routine Brain::startCatch() {
    co_return;
}

void Brain::endCatch(int /*success*/) {}

void Brain::catchGUI() {}

void Brain::catchHelpGUI() {}

void Brain::greenZoneAnimals() {}
