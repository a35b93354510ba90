#include "scenes/MapSceneCreatures.h"

#include "controllers/Brain.h"
#include "creatures/PVP.h"
#include "creatures/PlayerTriggers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "map/models/TileManagerKel.h"
#include "scenes/CreatureTemplates.h"

using Kartovel::Models::TileManagerKel;

void BuildMapSceneCreatures() {
    if (TileManagerKel* tiles = FindObjectOfType<TileManagerKel>())
        tiles->mapSpawnerObject = CreatureTemplates::MapSpawner();
    if (GameObject* player = GameObject::Find("Player"))
        if (!player->GetComponent<PlayerTriggers>()) player->AddComponent<PlayerTriggers>();

    GameObject* brainObject = GameObject::Find("Brain");
    Brain* brain = brainObject ? brainObject->GetComponent<Brain>() : nullptr;
    GameObject* pvpObject = GameObject::Create("PVP");
    PVP* pvp = pvpObject->AddComponent<PVP>();
    pvp->brain = brain;
    if (brain) brain->pvp = pvp;
}
