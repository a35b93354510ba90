#include "scenes/MapScene.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "map/location/BrainC.h"
#include "map/location/CopyData.h"
#include "map/location/CopyMapData.h"
#include "map/models/MapImagePlugin.h"
#include "map/models/TileManagerKel.h"
#include "scenes/MapSceneLayerStub.h"

using Kartovel::Models::TileManagerKel;
using Kartovel::Models::Plugins::MapImagePlugin;

void BuildSceneMap() {
    // The seeders start before the tile manager, so a first run finds the packaged block in the cache.
    GameObject* seed = GameObject::Create("CopyData");
    seed->AddComponent<CopyData>();
    seed->AddComponent<CopyMapData>();

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";

    // Not under the player: a recentre moves both.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->localPosition = Vector3(0, 60, -45);
    cam->transform()->LookAt(Vector3(0, 0, 0));

    GameObject* bridgeObject = GameObject::Create("BrainC");
    BrainC* bridge = bridgeObject->AddComponent<BrainC>();

    GameObject* root = GameObject::Create("Map");
    TileManagerKel* tiles = root->AddComponent<TileManagerKel>();
    tiles->Latitude = Settings::GetFloat("start.latitude");
    tiles->Longitude = Settings::GetFloat("start.longitude");
    tiles->Range = 2;
    tiles->_removeAfter = 5;
    tiles->_keepCentralized = false;
    tiles->_player = player;
    tiles->brainC = bridge;
    bridge->TileManagerKel = tiles;

    root->AddComponent<MapImagePlugin>();
    for (const char* layer : {"buildings", "roads", "landuse", "water"}) {
        GameObject* factory = GameObject::Create(std::string(layer) + " factory", root->transform());
        factory->AddComponent<MapSceneLayerStub>()->layer = layer;
    }
}
