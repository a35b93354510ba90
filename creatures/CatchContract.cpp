/*
 * Stateless helpers over the map controller; those taking a pointer do nothing, or answer false,
 * when it is null.
 */
#include "creatures/CatchContract.h"

#include "controllers/Brain.h"

bool CatchContract::popupOpen(const Brain* brain) {
    return brain && brain->messageStatus != 0;
}

bool CatchContract::animalGone(const Brain& brain) {
    return !brain.enemyMapAIDefeated || !brain.enemyMapAIObj;
}

void CatchContract::showHitMarker(Brain* brain, bool on) {
    // The marker is the fourth entry, so a shorter list leaves nothing to switch.
    if (!brain || brain->catchObjects.size() < 4) return;
    if (GameObject* o = brain->catchObjects[3].get()) o->SetActive(on);
}

void CatchContract::playSound(Brain* brain, int index) {
    if (brain) brain->playSound(index);
}

void CatchContract::startValues(Brain* brain) {
    if (!brain) return;
    brain->catchStatus = -1;
    brain->catchChances = brain->catchChancesMax;
    brain->catchXP = 1;
    brain->catchSE = 1;
}
