#pragma once
// An effects switch that scenes may carry; it does nothing.
#include "engine/core/Component.h"

class tempTest : public Behaviour {
  public:
    void setEffects(int Status);
};
