/*
 * Each press restarts the timer, so a run of presses keeps counting: a third quick one makes 3,
 * which is no double click.
 */
#include "controllers/DoubleClickDetector.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

void DoubleClickDetector::Update() {
    timer += Time::deltaTime;
    if (timer > kWindow) numberOfClicks = 0;
    if (Input::GetMouseButtonDown(0)) {
        ++numberOfClicks;
        timer = 0;
    }
}

bool DoubleClickDetector::IsDoubleClick() {
    if (numberOfClicks != 2) return false;
    numberOfClicks = 0;
    return true;
}
