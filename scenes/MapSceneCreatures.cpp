/*
 * Completes the creature side of the scene on objects built earlier: the tile manager gets its
 * spawner template, the player its triggers, and the controller's animal templates a collider to
 * tap. A step whose object is missing is skipped, but the PVP object is always created, if need be
 * with a null controller.
 */
#include "scenes/MapSceneCreatures.h"

#include <vector>

#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "creatures/PVP.h"
#include "creatures/PlayerTriggers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "map/models/TileManagerKel.h"
#include "scenes/CreatureTemplates.h"

using Kartovel::Models::TileManagerKel;

namespace {

// Map animals are tapped and revealed through a collider on the model's root. Models that come without
// one get a trigger box around the species' body: rays find it, while walking (the alpha's own model
// included) passes through.
void giveBodies(std::vector<Prefab>& templates) {
    // The index is also the species number given to setupAnimal, so entry 0 is left out.
    for (size_t n = 1; n < templates.size(); ++n) {
        if (!templates[n]) continue;
        AnimalStats row;
        row.setupAnimal(static_cast<int>(n));
        const Vector3 centre = row.ccCenter;
        // Lower limits keep thin bodies tappable: a radius of 0.1 becomes 0.25, and the height is
        // then at least 0.5.
        const float r = Mathf::Max(row.ccRadius, 0.25f);
        const float h = Mathf::Max(row.ccHeight, 2 * r);
        // The new builder calls the old one, so it needs its own copy; going through the list
        // entry would make it call itself without end.
        Prefab model = templates[n];
        templates[n].build = [model, centre, r, h] {
            GameObject* root = model.build();
            if (root && !root->GetComponent<Collider>()) {
                auto* box = root->AddComponent<BoxCollider>();
                box->isTrigger = true;
                // Raised where needed so the box never reaches below the root: with h = 2 and a
                // centre at 0.6, the box is centred at 1 and spans 0 to 2.
                box->center = Vector3(0, Mathf::Max(centre.y, h / 2), 0);
                box->size = Vector3(2 * r, h, 2 * r);
            }
            return root;
        };
    }
}

}  // namespace

void BuildMapSceneCreatures() {
    if (TileManagerKel* tiles = FindObjectOfType<TileManagerKel>())
        tiles->mapSpawnerObject = CreatureTemplates::MapSpawner();
    if (GameObject* player = GameObject::Find("Player"))
        if (!player->GetComponent<PlayerTriggers>()) player->AddComponent<PlayerTriggers>();

    GameObject* brainObject = GameObject::Find("Brain");
    Brain* brain = brainObject ? brainObject->GetComponent<Brain>() : nullptr;
    if (brain && brain->animalStats) giveBodies(brain->animalStats->animalAni);
    GameObject* pvpObject = GameObject::Create("PVP");
    PVP* pvp = pvpObject->AddComponent<PVP>();
    pvp->brain = brain;
    if (brain) brain->pvp = pvp;
}
