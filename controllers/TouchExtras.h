#pragma once
// On every pickup template: how a pickup reacts once the player has taken it (spin, spin and vanish,
// hide or show its part). A taken pickup refuses further taps.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class TouchExtras : public Behaviour {
    FENWISP_MESSAGES();

  public:
    ObjectRef<GameObject> obj1;  // the part that spins, hides or shows
    bool activated = false;
    float YAmount = 3;  // degrees per spin step
    float tempYAmount = 0;

    // 1 spin, 2 spin and vanish after 5 s, 3 hide obj1, 4 show obj1.
    virtual void touched(int status);
    // One spin step (every 0.04 s while spinning).
    virtual void rotateObj();

  private:
    Routine touchedRoutine(int status);
};
