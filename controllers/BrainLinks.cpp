// Calls into components of other subsystems: the high-score screen and the map animals.
//
// Not built yet: the scores screen draws nothing.
#include "controllers/Brain.h"
#include "creatures/EnemyMapAI.h"

void Brain::scoresGUI() {}

void Brain::startScores() {}

void Brain::revealAnimal(GameObject* animal) {
    enemyMapAI = animal ? animal->GetComponent<EnemyMapAI>() : nullptr;
    if (EnemyMapAI* ai = enemyMapAI.get()) ai->insightReveal();
}
