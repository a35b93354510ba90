#include "creatures/PlayerTriggers.h"

#include <string>

#include "controllers/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

void PlayerTriggers::OnTriggerEnter(Collider* other) {
    const GameObject* volume = other ? other->gameObject() : nullptr;
    if (!volume) return;
    const std::string& name = volume->name;
    if (name.rfind("TriggerPond", 0) != 0) return;
    staticV::spiritEnergy = staticV::spiritEnergyMax;
    // Stored at once: a run that ends before the next change of energy keeps the refill.
    if (GameObject* b = GameObject::Find("Brain"))
        if (Brain* brain = b->GetComponent<Brain>())
            if (SaveLoad* save = brain->sl.get()) save->crypt(3);
}
