/*
 * Assembles the first animal choice and hands its parts to the SpiritSelector, which runs the
 * screen. The camera, sky, save layer and species catalogue come first, because the selector is
 * given references to them at the end. The selector's object also carries the catalogue and is
 * where the advert relay sends its answer.
 */
#include "scenes/SpiritScene.h"

#include <memory>
#include <string>
#include <vector>

#include "creatures/AnimalStats.h"
#include "creatures/SpiritSelector.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "scenes/GameSkin.h"
#include "scenes/AnimalModels.h"
#include "scenes/ScenePieces.h"
#include "services/AdvertManager.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"

void BuildSceneSpirit() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->farClipPlane = 60;
    cam->AddComponent<AudioListener>();
    cam->transform()->localPosition = Vector3(-1, 1.5f, -8);

    ScenePieces::Sun();

    auto sky = std::make_shared<Material>("Skybox/Panoramic", "spiritSky");
    sky->color = Color::FromBytes(72, 64, 110);
    sky->SetFloat("_Rotation", 0);
    RenderSettings::skybox = sky;

    GameObject* saveObject = GameObject::Create("SaveLoad");
    auto* censor = saveObject->AddComponent<Censor>();
    auto* save = saveObject->AddComponent<SaveLoad>();
    save->censor = censor;

    GameObject* row = GameObject::Create("Spirit Row");

    GameObject* selectorObject = GameObject::Create("SpiritSelector");
    auto* catalogue = selectorObject->AddComponent<AnimalStats>();
    catalogue->animalAni = AnimalModels::Templates();

    // The advert relay answers "ShowRewardedVideo" with "rewardResult" to the chooser.
    GameObject* relay = GameObject::Create("adm");
    // The relay needs the selector's object as its target, so that object is created before it,
    // while the selector component itself can follow later.
    relay->AddComponent<AdvertManager>()->sendToObj = selectorObject;

    auto* selector = selectorObject->AddComponent<SpiritSelector>();
    selector->skin = GameSkin::Create();
    selector->animalStats = catalogue;
    selector->sl = save;
    selector->adm = relay;
    // The row is still empty here; it goes in at index 0 and the camera at index 1.
    selector->herdObjects = {row, cam};
    // Positions in this list are its own, not the table's: "stop" is index 3 here but row 28 in
    // the sound table.
    selector->soundObjs = ScenePieces::Sounds({"click", "close", "re-roll", "stop"});
}
