/*
 * Fills the shared spirit energy up when the player enters a pool's trigger volume.
 */
#include "creatures/PlayerTriggers.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "services/staticV.h"

void PlayerTriggers::OnTriggerEnter(Collider* other) {
    const GameObject* volume = other ? other->gameObject() : nullptr;
    if (!volume) return;
    const std::string& name = volume->name;
    // rfind at position 0 tests only the start of the name.
    if (name.rfind("Trigger", 0) == 0 && name.rfind("TriggerPond", 0) == 0)
        staticV::spiritEnergy = staticV::spiritEnergyMax;
}
