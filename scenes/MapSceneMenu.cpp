/*
 * Creates the "adm" object and links it both ways: its AdvertManager sends to the controller's
 * object, and the controller keeps the relay.
 */
#include "scenes/MapSceneMenu.h"

#include "controllers/Brain.h"
#include "engine/core/GameObject.h"
#include "services/AdvertManager.h"

void BuildMapSceneMenu(Brain& brain) {
    GameObject* relay = GameObject::Create("adm");
    auto* adverts = relay->AddComponent<AdvertManager>();
    adverts->sendToObj = brain.gameObject();
    brain.adm = relay;
}
