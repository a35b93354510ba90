// Calls into components of other subsystems: the high-score screen and the map animals.
//
// Not built yet: the scores screen draws nothing, and the reveal of an animal in range does nothing.
#include "controllers/Brain.h"

void Brain::scoresGUI() {}

void Brain::startScores() {}

void Brain::revealAnimal(GameObject* /*animal*/) {}
