// Calls into components of other subsystems: the high-score screen and the map animals.
#include "controllers/Brain.h"
#include "creatures/EnemyMapAI.h"
#include "services/Scores.h"

void Brain::scoresGUI() {
    if (Scores* s = scores.get()) {
        s->scoresGUI();
        return;
    }
    // Without the high-score screen there is nothing to show: back to the map.
    setGuiStatus(2);
}

void Brain::startScores() {
    if (Scores* s = scores.get()) StartCoroutine(s->startScores());
}

void Brain::revealAnimal(GameObject* animal) {
    enemyMapAI = animal ? animal->GetComponent<EnemyMapAI>() : nullptr;
    if (EnemyMapAI* ai = enemyMapAI.get()) ai->insightReveal();
}
