#pragma once
// On the player's object: walking into a spirit pool (a trigger volume whose name starts with
// "TriggerPond") refills spirit energy to the maximum. The refill is saved with the next change of
// spirit energy.
#include "engine/core/Component.h"

class PlayerTriggers : public Behaviour {
  public:
    void OnTriggerEnter(Collider* other) override;
};
