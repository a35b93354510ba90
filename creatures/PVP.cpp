#include "creatures/PVP.h"

Routine PVP::banner(bool& flag) {
    flag = true;
    co_await WaitForSeconds(0.3);
    flag = false;
}

void PVP::attackingGUIShow() {
    StartCoroutine(banner(attackingShowing));
}
void PVP::attackedGUIShow() {
    StartCoroutine(banner(attackedShowing));
}
void PVP::defendGUIShow() {
    StartCoroutine(banner(defendShowing));
}
void PVP::criticalGUIShow() {
    StartCoroutine(banner(criticalShowing));
}
void PVP::counterGUIShow() {
    StartCoroutine(banner(counterShowing));
}
