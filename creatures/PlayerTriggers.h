#pragma once
// On the player's object: walking into a spirit pool (a trigger volume whose name starts with
// "TriggerPond") refills spirit energy to the maximum and stores it through the map controller's
// save layer.
#include "engine/core/Component.h"

class PlayerTriggers : public Behaviour {
  public:
    void OnTriggerEnter(Collider* other) override;
};
