#include "scenes/TutorialScene.h"

#include <memory>
#include <string>
#include <vector>

#include "controllers/BrainTutorial.h"
#include "controllers/BuildingSeeThrough.h"
#include "controllers/FPS.h"
#include "controllers/TouchExtras.h"
#include "creatures/AnimalStats.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "map/location/BrainC.h"
#include "map/factories/LanduseFactory.h"
#include "map/models/TileManagerKel.h"
#include "scenes/AnimalModels.h"
#include "scenes/GameSkin.h"
#include "scenes/InsightRing.h"
#include "scenes/MapScene.h"
#include "scenes/ScenePieces.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"

using Kartovel::Models::TileManagerKel;
using Kartovel::Models::Factories::LanduseFactory;

namespace {

// The practice ground stands above the map's roads, so taps on it never reach the tiles below.
constexpr float kGround = 1.5f;

// Makes a cube mesh stretched by size, with its centre at the given position. Position and size
// are local, so a box with a parent is moved and scaled along with it.
GameObject* box(const std::string& name, Vector3 at, Vector3 size, Color c, bool collider,
                Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitives::CreateMesh(PrimitiveType::Cube);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(ScenePieces::Flat(name, c));
    o->transform()->localPosition = at;
    o->transform()->localScale = size;
    // Boxes that are only markers are made without a collider, so a tap passes through them to
    // whatever lies behind.
    if (collider) o->AddComponent<BoxCollider>();
    return o;
}

void buildMap(GameObject* player, BrainC* bridge) {
    TileManagerKel* tiles = BuildMapRoot(player, bridge);
    // The practice tiles are no exploration: they cost no budget, so a new player's first GPS press
    // on the map stays within it.
    tiles->countsTowardBudget = false;
    AddMapPlugins(tiles->gameObject(), false);
    // The tutorial's walk knows roads and map ground only: parks are drawn but have no collider, so a
    // tap on one spirit-walks on the map ground under it, as on the map.
    if (auto* landuse = tiles->gameObject()->GetComponentInChildren<LanduseFactory>(true))
        landuse->AddMeshCollider = false;
}

}  // namespace

void BuildSceneTutorial() {
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->transform()->localPosition = Vector3(0, kGround + 0.1f, 0);
    auto* controller = player->AddComponent<CharacterController>();
    controller->center = Vector3(0, 1, 0);
    controller->height = 2;
    controller->radius = 0.5f;
    controller->stepOffset = 0.3f;
    controller->slopeLimit = 45;
    GameObject* guider = GameObject::Create("Player Guider");
    guider->transform()->localPosition = Vector3(0, kGround, 0);
    GameObject* holder = GameObject::Create("Camera Holder", player->transform());
    GameObject* cameraObject = GameObject::Create("Main Camera", holder->transform());
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->farClipPlane = 60;
    cameraObject->AddComponent<AudioListener>();
    cameraObject->AddComponent<BuildingSeeThrough>()->targets = {player};
    cameraObject->transform()->localPosition = Vector3(0, 12, -10);
    cameraObject->transform()->LookAt(holder->transform()->position() + Vector3(0, 1.25f, 0));
    GameObject* insight = InsightRing::Create(player->transform());

    ScenePieces::Sun();
    RenderSettings::skybox = std::make_shared<Material>("Skybox/Panoramic", "tutorialSky");
    RenderSettings::skybox->color = Color::FromBytes(150, 200, 235);

    GameObject* bridgeObject = GameObject::Create("BrainC");
    auto* bridge = bridgeObject->AddComponent<BrainC>();
    buildMap(player, bridge);

    // The practice ground ("map": spirit walks) with a practice road beside the start point, within a
    // walk's end so that road practice leaves the avatar where it is.
    GameObject* props = GameObject::Create("Tutorial Props");
    box("map practice ground", Vector3(0, kGround - 0.05f, 0), Vector3(30, 0.1f, 30),
        Color::FromBytes(120, 160, 90), true, props->transform());
    box("practice Road", Vector3(1.0f, kGround + 0.02f, 0.3f), Vector3(0.8f, 0.1f, 0.8f),
        Color::FromBytes(90, 90, 90), true, props->transform());
    std::vector<ObjectRef<GameObject>> mapObjects;
    // The avatar stays put while road practice lasts (each walk ends within reach), so the pointers
    // near the road show and the far ones stay off.
    static const Vector3 pointerAt[4] = {{1.0f, kGround + 0.6f, 0.9f},
                                         {1.0f, kGround + 0.6f, 3.0f},
                                         {0.8f, kGround + 0.6f, 0.3f},
                                         {3.0f, kGround + 0.6f, 0.3f}};
    for (int i = 0; i < 4; ++i)
        mapObjects.emplace_back(box("pointer " + std::to_string(i), pointerAt[i], Vector3(0.2f, 0.6f, 0.2f),
                                    Color::FromBytes(255, 220, 60), false, props->transform()));

    // Shown with the spirit-energy page where the avatar stands: the pool and a ring beside it.
    GameObject* pool = box("1 Energy Pool", Vector3(-1.0f, -0.05f, 0.3f), Vector3(1.4f, 0.3f, 1.4f),
                           Color::FromBytes(120, 200, 255), true, player->transform());
    pool->tag = "Touch";
    GameObject* glow = box("pool glow", Vector3(0, 1, 0), Vector3(0.5f, 1, 0.5f), Color(0.6f, 0.9f, 1, 0.5f),
                           false, pool->transform());
    pool->AddComponent<TouchExtras>()->obj1 = glow;
    GameObject* ring = box("pool marker", Vector3(-1.0f, 1.2f, 0.3f), Vector3(0.2f, 0.6f, 0.2f),
                           Color::FromBytes(255, 220, 60), false, player->transform());
    pool->SetActive(false);
    ring->SetActive(false);
    mapObjects.emplace_back(pool);
    mapObjects.emplace_back(ring);
    mapObjects.emplace_back(glow);
    mapObjects.emplace_back(ring);

    GameObject* services = GameObject::Create("Services");
    auto* censor = services->AddComponent<Censor>();
    auto* save = services->AddComponent<SaveLoad>();
    save->censor = censor;

    GameObject* brainObject = GameObject::Create("BrainTutorial");
    auto* species = brainObject->AddComponent<AnimalStats>();
    species->animalAni = AnimalModels::Templates();
    auto* tutorial = brainObject->AddComponent<BrainTutorial>();
    tutorial->skin = GameSkin::Create();
    tutorial->brainC = bridgeObject;
    tutorial->playerGuider = guider;
    tutorial->playerObject = player;
    tutorial->playerController = controller;
    tutorial->cameraHolder = holder;
    tutorial->mainCamera = cameraObject;
    tutorial->effectTouch1 = ScenePieces::TapEffect("effect walk", Color::FromBytes(255, 255, 255));
    tutorial->effectTouch2 = ScenePieces::TapEffect("effect refused", Color::FromBytes(230, 60, 50));
    tutorial->effectTouch3 = ScenePieces::TapEffect("effect spirit walk", Color::FromBytes(120, 200, 255));
    tutorial->obj3DText = ScenePieces::FloatingText();
    FPS* meter = ScenePieces::FrameRateMeter();
    tutorial->fps = meter->display;
    tutorial->FPSscript = meter;
    tutorial->animalStats = species;
    tutorial->sl = save;
    tutorial->soundObjs = ScenePieces::Sounds(11);
    tutorial->mapObjects = mapObjects;
    tutorial->insight = insight;
    tutorial->spiritMaterial = ScenePieces::Flat("spirit", Color(0.6f, 0.85f, 1, 0.6f));
    bridge->brain = brainObject;
}
