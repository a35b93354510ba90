/*
 * Assembles the playable part of the map scene around one Brain component. It takes the player,
 * camera and location bridge by name from the objects already in the scene, prepares the saved
 * herd, and builds three stages stacked far apart in height: the map, the herd and the catch, the
 * last two switched off. It then hands these objects, with effects, templates, sounds and season
 * materials, to the controller. The catch stage is built once the controller knows its objects,
 * and the bridge, scores and menu are connected at the end, when the controller's fields are
 * filled.
 */
#include "scenes/MapSceneController.h"

#include <memory>
#include <string>
#include <vector>

#include "controllers/Brain.h"
#include "controllers/BuildingSeeThrough.h"
#include "controllers/FPS.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUISkin.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "map/location/BrainC.h"
#include "scenes/AnimalModels.h"
#include "scenes/CatchStage.h"
#include "scenes/GameSkin.h"
#include "scenes/InsightRing.h"
#include "scenes/MapSceneMenu.h"
#include "scenes/MapSceneScores.h"
#include "scenes/ScenePieces.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace {

// A drawn shape without a collider, so that taps pass through to the map.
GameObject* shape(const std::string& name, PrimitiveType type, std::shared_ptr<Material> m,
                  Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitives::CreateMesh(type);
    // The move gives up only this function's own reference; a caller that passes a captured
    // material keeps its copy and can build again.
    o->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
    return o;
}

Prefab textTemplate(const std::string& name, float characterSize) {
    // Captures the name and size by value, because the function outlives this call and the name
    // parameter is only a reference.
    return Prefab{name, [name, characterSize] {
                      GameObject* o = GameObject::Create(name);
                      auto* text = o->AddComponent<TextMesh>();
                      text->anchor = TextAnchor::MiddleCenter;
                      text->alignment = TextAlignment::Center;
                      text->characterSize = characterSize;
                      text->fontSize = 40;
                      return o;
                  }};
}

Prefab denTemplate() {
    // Both materials are made once, outside the function, so dens built from this template share
    // them.
    auto wood = ScenePieces::Flat("den", Color::FromBytes(120, 85, 50));
    auto roof = ScenePieces::Flat("den roof", Color::FromBytes(70, 110, 60));
    return Prefab{"Den", [wood, roof] {
                      GameObject* den = GameObject::Create("Den");
                      GameObject* hut = shape("hut", PrimitiveType::Cube, wood, den->transform());
                      // Half the hut's height of 1.5, so that its base rests on the den's origin.
                      hut->transform()->localPosition = Vector3(0, 0.75f, 0);
                      hut->transform()->localScale = Vector3(2.5f, 1.5f, 2);
                      GameObject* top = shape("roof", PrimitiveType::Sphere, roof, den->transform());
                      // The sphere is centred on the hut's top edge: its lower half sinks into the
                      // hut and the upper half forms a dome, slightly wider than the walls (2.8
                      // against 2.5).
                      top->transform()->localPosition = Vector3(0, 1.5f, 0);
                      top->transform()->localScale = Vector3(2.8f, 1.2f, 2.3f);
                      return den;
                  }};
}

}  // namespace

void BuildMapSceneController() {
    // Player and camera are created when the lookup finds none, so this function also works
    // without BuildSceneMap before it.
    GameObject* player = GameObject::Find("Player");
    if (!player) player = GameObject::Create("Player");
    GameObject* cameraObject = GameObject::Find("Main Camera");
    if (!cameraObject) {
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
    }
    // May be null: unlike the player and the camera, the bridge is not created here, and the last
    // steps check it before use.
    GameObject* bridgeObject = GameObject::Find("BrainC");

    // Services.
    GameObject* services = GameObject::Create("Services");
    auto* censor = services->AddComponent<Censor>();
    auto* save = services->AddComponent<SaveLoad>();
    // Set before loadGame runs, so that the loader has its censor by then.
    save->censor = censor;
    // A herd record already in memory is kept and not loaded over. The test is repeated below
    // because loading may leave the record empty, and then the default record is used.
    if (staticV::herdsString.empty()) save->loadGame();
    if (staticV::herdsString.empty()) staticV::herdsString = HerdMemberRecord::DefaultRecord();

    // The map stage: avatar, camera rig, walk target.
    GameObject* mapStage = GameObject::Create("Map Stage");
    player->transform()->SetParent(mapStage->transform());
    // Set after the change of parent, so that the player stands at the stage's origin whatever
    // place it had before.
    player->transform()->localPosition = Vector3(0, 0, 0);
    auto* controller = player->AddComponent<CharacterController>();
    // With a height of 2, a centre at 1 puts the capsule's bottom at the player's origin, level
    // with its feet.
    controller->center = Vector3(0, 1, 0);
    controller->height = 2;
    controller->radius = 0.5f;
    controller->stepOffset = 0.3f;
    controller->slopeLimit = 45;
    GameObject* guider = GameObject::Create("Player Guider", mapStage->transform());
    GameObject* holder = GameObject::Create("Camera Holder", player->transform());
    // From here the camera moves with the player. The position and rotation set next replace those
    // the camera came with.
    cameraObject->transform()->SetParent(holder->transform(), false);
    cameraObject->transform()->localPosition = Vector3(0, 12, -10);
    cameraObject->transform()->localRotation = Quaternion::identity();
    // Must follow the new parent and position, since it aims from where the camera now stands.
    // From 12 up and 10 back to a point 1.25 up, it looks down at about 47 degrees.
    cameraObject->transform()->LookAt(holder->transform()->position() + Vector3(0, 1.25f, 0));
    if (auto* cam = cameraObject->GetComponent<Camera>()) cam->farClipPlane = 60;
    GameObject* insight = InsightRing::Create(player->transform());

    GameObject* light = ScenePieces::Sun();

    // The herd stage, far below the map.
    GameObject* herdStage = GameObject::Create("Herd Stage");
    // The map and herd cameras see 60 units far, so 2000 keeps each stage out of the other's view.
    herdStage->transform()->localPosition = Vector3(0, -2000, 0);
    GameObject* herdCamera = GameObject::Create("Herd Camera", herdStage->transform());
    herdCamera->AddComponent<Camera>()->farClipPlane = 60;
    herdCamera->transform()->localPosition = Vector3(-1, 2, -8);
    // The herd name rides with the herd camera, so that it stays in its tap box at the top of the
    // herd screen (W/2 - 50 hs, 0, 100 hs, 40 hs) whichever member is shown: 5 ahead, raised to the
    // box's middle (20 hs down of 320), 12 hs high, so that 15 characters fit its width.
    GameObject* herdName = GameObject::Create("Herd Name", herdCamera->transform());
    // The tangent of 30 degrees, for a vertical field of view of 60. The name's place and size
    // below both rest on it, so another field of view on the herd camera needs another value here.
    constexpr float kNameDistance = 5, kTanHalfFov = 0.57735f;
    // At distance 5 half the view is 2.887 high; 20 of 320 down from the top leaves 0.875 of that,
    // a height of about 2.53.
    herdName->transform()->localPosition =
        Vector3(0, (1 - 2 * 20.0f / 320) * kTanHalfFov * kNameDistance, kNameDistance);
    herdName->transform()->localRotation = Quaternion::Euler(0, 180, 0);
    auto* herdNameText = herdName->AddComponent<TextMesh>();
    herdNameText->anchor = TextAnchor::MiddleCenter;
    // Glyph height = characterSize x 13 (default size) x 0.1 world units; 12/320 of the view's height.
    herdNameText->characterSize = 12.0f / 320 * 2 * kTanHalfFov * kNameDistance / 1.3f;
    herdStage->SetActive(false);

    // The catch stage, below the herd stage.
    GameObject* catchStage = GameObject::Create("Catch Stage");
    catchStage->transform()->localPosition = Vector3(0, -3000, 0);
    GameObject* throwerAt = GameObject::Create("Thrower Position", catchStage->transform());
    // Positions are local to the stage: the thrower stands 10 behind the catch target along z and
    // 1 higher.
    throwerAt->transform()->localPosition = Vector3(0, 1, -6);
    GameObject* backdrop = GameObject::Create("Camera Backdrop", catchStage->transform());
    // Switched off by itself, apart from the stage that holds it.
    backdrop->SetActive(false);
    GameObject* throwTarget = GameObject::Create("Thrower Target", catchStage->transform());
    GameObject* catchTarget = GameObject::Create("Catch Target", catchStage->transform());
    catchTarget->transform()->localPosition = Vector3(0, 0, 4);
    catchStage->SetActive(false);

    FPS* meter = ScenePieces::FrameRateMeter();

    // The controller and its species component with the animal templates.
    GameObject* brainObject = GameObject::Create("Brain");
    auto* species = brainObject->AddComponent<AnimalStats>();
    species->animalAni = AnimalModels::Templates();
    GameObject* scan = GameObject::Create("Species Scan", brainObject->transform());
    auto* speciesScan = scan->AddComponent<AnimalStats>();
    // The second component gets the same animal templates as the first; the controller holds the
    // two apart as animalStats and animalStatsOther.
    speciesScan->animalAni = species->animalAni;

    // The component exists before any of the fields below are filled, so its constructor cannot
    // rely on them.
    Brain* brain = brainObject->AddComponent<Brain>();
    brain->skin = GameSkin::Create();
    brain->brainC = bridgeObject;
    brain->playerGuider = guider;
    brain->playerObject = player;
    brain->playerController = controller;
    brain->cameraHolder = holder;
    brain->mainCamera = cameraObject;
    // Sits on the camera object and gets the player as its one target, along with the controller.
    auto* seeThrough = cameraObject->AddComponent<BuildingSeeThrough>();
    seeThrough->targets = {player};
    seeThrough->brain = brain;
    brain->effectTouch1 = ScenePieces::TapEffect("effect walk", Color::FromBytes(255, 255, 255));
    brain->effectTouch2 = ScenePieces::TapEffect("effect refused", Color::FromBytes(230, 60, 50));
    brain->effectTouch3 = ScenePieces::TapEffect("effect spirit walk", Color::FromBytes(120, 200, 255));
    brain->effectTouchCombat = ScenePieces::TapEffect("effect attack", Color::FromBytes(255, 170, 40));
    brain->Den = denTemplate();
    brain->obj3DText = ScenePieces::FloatingText();
    brain->EnemyID = Prefab{"Enemy Label", [] { return GameObject::Create("Enemy Label"); }};
    brain->EnemyIDHP = textTemplate("Enemy Health", 0.08f);
    brain->EnemyIDName = textTemplate("Name Label", 0.1f);
    // The controller takes both the meter's display and the meter itself.
    brain->fps = meter->display;
    brain->FPSscript = meter;
    brain->animalStats = species;
    brain->animalStatsOther = speciesScan;
    brain->sl = save;
    brain->censor = censor;
    brain->soundObjs = ScenePieces::Sounds(28);
    // Places in these lists matter. Entry 0 of mapObjects stays empty, so the map stage is 1 and
    // the light 2, while the herd and catch lists begin with their stage at 0.
    brain->mapObjects = {nullptr, mapStage, light};
    brain->herdObjects = {herdStage, herdCamera, herdName};
    brain->catchObjects = {catchStage, throwerAt, backdrop, throwTarget};
    brain->catchTargetPos = catchTarget->transform();
    // Receives only the controller, so whatever it reads from there must be assigned above. The
    // insight object, stickers and season lists are still unset at this point.
    BuildCatchStage(brain);
    brain->insight = insight;

    brain->spiritMaterial = ScenePieces::Flat("spirit", Color(0.6f, 0.85f, 1, 0.6f));
    // An empty entry 0 shifts the four sticker materials to 1 through 4.
    brain->stickers = {nullptr};
    static const char* const stickerNames[4] = {"sticker star", "sticker heart", "sticker stripe",
                                                "sticker spot"};
    for (const char* n : stickerNames) brain->stickers.push_back(ScenePieces::Flat(n, Color::white()));

    // Season materials by season number; entry 0 is the herd screen's sky.
    for (int s = 0; s <= 5; ++s) {
        // Each pass adds one entry to all five lists, so they keep equal lengths and the index s
        // means the same season in each.
        const std::string n = std::to_string(s);
        brain->seasonsFloor.push_back(ScenePieces::Flat("season floor " + n, Color::white()));
        brain->seasonsRoad.push_back(ScenePieces::Flat("season road " + n, Color::white()));
        brain->seasonsBuildings.push_back(ScenePieces::Flat("season buildings " + n, Color::white()));
        brain->seasonsWater.push_back(ScenePieces::Flat("season water " + n, Color::white()));
        brain->seasonsSkybox.push_back(std::make_shared<Material>("Skybox/Panoramic", "sky " + n));
    }
    // Sky tints: the herd screen's dusk, then the seasons.
    const Color skies[6] = {Color::FromBytes(72, 64, 110),   Color::FromBytes(150, 200, 235),
                            Color::FromBytes(110, 175, 235), Color::FromBytes(230, 185, 140),
                            Color::FromBytes(205, 215, 225), Color::FromBytes(170, 215, 200)};
    // Relies on the loop above having made six sky materials, one for each colour.
    for (int s = 0; s <= 5; ++s) brain->seasonsSkybox[s]->color = skies[s];
    // Pointers to the controller's own lists, so that one loop can fill five separate fields.
    std::vector<ObjectRef<GameObject>>* effects[5] = {&brain->seasonsEffects1, &brain->seasonsEffects2,
                                                      &brain->seasonsEffects3, &brain->seasonsEffects4,
                                                      &brain->seasonsEffects5};
    // Here s counts from 0: s = 0 fills seasonsEffects1 with "season 1 effects". Each list gets
    // one empty object, switched off until something turns its season on.
    for (int s = 0; s < 5; ++s) {
        GameObject* e = GameObject::Create("season " + std::to_string(s + 1) + " effects");
        e->SetActive(false);
        effects[s]->push_back(e);
    }
    // The scene opens under the sky of season 1; entry 0 belongs to the herd screen.
    RenderSettings::skybox = brain->seasonsSkybox[1];

    // Completes the link in both directions, as the controller already holds the bridge object.
    // The bridge sends nothing until this is set, so it comes after the controller's fields are
    // filled.
    if (bridgeObject)
        if (auto* bridge = bridgeObject->GetComponent<BrainC>()) bridge->brain = brainObject;
    BuildMapSceneScores();
    // Takes the controller by reference, so it must come after the controller is created and
    // filled.
    BuildMapSceneMenu(*brain);
}
