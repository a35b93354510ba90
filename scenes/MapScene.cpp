#include "scenes/MapScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/factories/WaterFactory.h"
#include "map/location/BrainC.h"
#include "map/location/CopyData.h"
#include "map/location/CopyMapData.h"
#include "map/models/MapImagePlugin.h"
#include "map/models/TileManagerKel.h"
#include "scenes/MapLayerStyles.h"
#include "scenes/MapSceneBuildings.h"
#include "scenes/MapSceneController.h"
#include "scenes/MapSceneCreatures.h"
#include "scenes/MapSceneTileReport.h"

using Kartovel::Models::TileManagerKel;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Factories::RoadFactory;
using Kartovel::Models::Factories::WaterFactory;
using Kartovel::Models::Plugins::MapImagePlugin;

namespace {

GameObject* buildPlayer() {
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    return player;
}

// Not under the player: a recentre moves both.
void buildCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->localPosition = Vector3(0, 60, -45);
    cam->transform()->LookAt(Vector3(0, 0, 0));
}

// The controller's part of the scene sets bridge->brain; until then the bridge sends nothing.
BrainC* buildLocationBridge() {
    GameObject* bridgeObject = GameObject::Create("BrainC");
    return bridgeObject->AddComponent<BrainC>();
}

GameObject* factoryObject(GameObject* mapRoot, const std::string& layer) {
    return GameObject::Create(layer + " factory", mapRoot->transform());
}

// Merged and extruded: the den finds the merged objects by their tag "Buildings".
void addBuildings(GameObject* mapRoot) {
    AddMapSceneBuildings(mapRoot);
}

// Merged, with colliders: taps and spawns find roads by hits whose name contains "Road".
void addRoads(GameObject* mapRoot) {
    auto* roads = factoryObject(mapRoot, "roads")->AddComponent<RoadFactory>();
    roads->FactorySettings = MapLayerStyles::Roads();
    roads->MergeMeshes = true;
    roads->AddMeshCollider = true;
    roads->JustDrawEverythingFam = false;
    roads->Order = 1.0f;
}

// Per feature, with colliders: only this mode names green zones ("landuse greenZone ...").
void addLanduse(GameObject* mapRoot) {
    auto* landuse = factoryObject(mapRoot, "landuse")->AddComponent<LanduseFactory>();
    landuse->FactorySettings = MapLayerStyles::Landuse();
    landuse->MergeMeshes = false;
    landuse->AddMeshCollider = true;
    landuse->JustDrawEverythingFam = false;
}

// Merged, with colliders: water walkers may step onto "Water Waters". Just above the green zones and
// below the roads, so bridges stay on top.
void addWater(GameObject* mapRoot) {
    auto* water = factoryObject(mapRoot, "water")->AddComponent<WaterFactory>();
    water->FactorySettings = MapLayerStyles::Water();
    water->MergeMeshes = true;
    water->AddMeshCollider = true;
    water->Order = 0.5f;
}

}  // namespace

TileManagerKel* BuildMapRoot(GameObject* player, BrainC* bridge) {
    // The seeders are made first so that they start before the tile manager and a first run finds the
    // packaged block in the cache, under the names the manager's factory list gives.
    GameObject* seed = GameObject::Create("CopyData");
    auto* folderCopy = seed->AddComponent<CopyData>();
    auto* blockCopy = seed->AddComponent<CopyMapData>();
    GameObject* root = GameObject::Create("Map");
    TileManagerKel* tiles = root->AddComponent<TileManagerKel>();
    folderCopy->tileManager = tiles;
    blockCopy->tileManager = tiles;
    tiles->Latitude = Settings::GetFloat("start.latitude");
    tiles->Longitude = Settings::GetFloat("start.longitude");
    tiles->Range = 2;
    tiles->_removeAfter = 5;
    tiles->_keepCentralized = false;
    tiles->_player = player;
    tiles->brainC = bridge;
    bridge->TileManagerKel = tiles;
    return tiles;
}

void AddMapPlugins(GameObject* mapRoot, bool reportTiles) {
    mapRoot->AddComponent<MapImagePlugin>();
    addBuildings(mapRoot);
    addRoads(mapRoot);
    addLanduse(mapRoot);
    addWater(mapRoot);
    if (reportTiles)
        GameObject::Create("tile report", mapRoot->transform())->AddComponent<MapSceneTileReport>();
}

void BuildSceneMap() {
    GameObject* player = buildPlayer();
    buildCamera();
    BrainC* bridge = buildLocationBridge();
    TileManagerKel* tiles = BuildMapRoot(player, bridge);
    AddMapPlugins(tiles->gameObject());
    BuildMapSceneController();
    BuildMapSceneCreatures();
}
