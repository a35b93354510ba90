#pragma once
// Destroys its object a set time after it starts.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class WaitAnd : public Behaviour {
  public:
    float waitTime = 1;  // seconds from start to destruction

    void Start() override;

  private:
    Routine waitRoutine();
};
