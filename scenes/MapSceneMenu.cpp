/*
 * Adds the advert relay that answers to the controller's object, and puts a frame-rate meter on
 * the display the controller already holds, creating the display or the meter only where it is
 * missing.
 */
#include "scenes/MapSceneMenu.h"

#include "controllers/Brain.h"
#include "controllers/FPS.h"
#include "engine/core/GameObject.h"
#include "services/AdvertManager.h"

void BuildMapSceneMenu(Brain& brain) {
    GameObject* relay = GameObject::Create("adm");
    auto* adverts = relay->AddComponent<AdvertManager>();
    adverts->sendToObj = brain.gameObject();
    brain.adm = relay;

    GameObject* display = brain.fps.get();
    if (!display) display = GameObject::Create("FPS");
    FPS* meter = display->GetComponent<FPS>();
    if (!meter) meter = display->AddComponent<FPS>();
    brain.fps = display;
    brain.FPSscript = meter;
}
