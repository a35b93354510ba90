/*
 * A routine begun in Start waits waitTime seconds, then destroys the object.
 */
#include "creatures/WaitAnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

void WaitAnd::Start() {
    StartCoroutine(waitRoutine());
}

Routine WaitAnd::waitRoutine() {
    co_await WaitForSeconds(waitTime);
    Destroy(gameObject());
}
