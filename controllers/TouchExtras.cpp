/*
 * Turns a status number into a pickup's reaction, run as a coroutine so that the vanishing case
 * can wait. The spin repeats by message name, so rotateObj must stay in the message table under
 * the string that InvokeRepeating and CancelInvoke use.
 */
#include "controllers/TouchExtras.h"

#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"

const MessageTable* TouchExtras::messageTable() const {
    static const MessageTable table{{"rotateObj", &TouchExtras::rotateObj}};
    return &table;
}

void TouchExtras::touched(int status) {
    StartCoroutine(touchedRoutine(status));
}

Routine TouchExtras::touchedRoutine(int status) {
    switch (status) {
        case 1:
            InvokeRepeating("rotateObj", 0, 0.04f);
            break;
        case 2:
            // Pointing obj1 at the pickup itself makes the whole object spin, not just its part.
            obj1 = gameObject();
            InvokeRepeating("rotateObj", 0, 0.04f);
            co_await WaitForSeconds(5);
            if (obj1) {
                CancelInvoke("rotateObj");
                Destroy(gameObject());
            }
            break;
        case 3:
            if (GameObject* o = obj1.get()) o->SetActive(false);
            break;
        case 4:
            if (GameObject* o = obj1.get()) o->SetActive(true);
            break;
        default:
            break;
    }
}

void TouchExtras::rotateObj() {
    GameObject* part = obj1.get();
    if (!part) return;
    // At 3 degrees every 0.04 s the part turns 75 degrees a second.
    tempYAmount += YAmount;
    part->transform()->localRotation = Quaternion::Euler(0, tempYAmount, 0);
}
