/*
 * Builds the style table for the map's buildings and the factory object that uses it.
 * AddMapSceneBuildings creates the object, takes a fresh table from MapSceneBuildingStyles and
 * sets the factory's switches; the table holds one default style and one style per listed kind,
 * each with its own material.
 */
#include "scenes/MapSceneBuildings.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "map/factories/BuildingFactory.h"

using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::BuildingSettings;

namespace {

// Makes a new material at each call, so Park and Garden, though equal in colour, can be recoloured
// apart.
std::shared_ptr<Material> plain(const std::string& name, Color color) {
    auto m = std::make_shared<Material>("Standard", name);
    m->color = color;
    return m;
}

// The default range of 4 to 12 serves ordinary buildings; kinds with low structures pass their
// own, such as 3 to 8 for Park and 2 to 6 for Bridge.
BuildingSettings style(BuildingType kind, Color color, int minHeight = 4, int maxHeight = 12) {
    BuildingSettings s;
    s.Type = kind;
    s.Material = plain("Buildings " + Kartovel::Models::Enums::ToString(kind), color);
    s.MinimumBuildingHeight = minHeight;
    s.MaximumBuildingHeight = maxHeight;
    // Set here and again on the default style, which does not pass through this helper.
    s.IsVolumetric = true;
    return s;
}

}  // namespace

// Each call returns a new settings object with new materials, so a change to one result does not
// reach another.
std::shared_ptr<BuildingFactorySettings> MapSceneBuildingStyles() {
    auto a = std::make_shared<BuildingFactorySettings>();
    // Most buildings of the real tiles carry no landuse kind and take the default style.
    a->DefaultBuilding.Material = plain("Buildings default", Color::FromBytes(225, 222, 215));
    // Repeats the default range of style(); change both together, or buildings without a listed
    // kind will differ in height from the ordinary listed ones.
    a->DefaultBuilding.MinimumBuildingHeight = 4;
    a->DefaultBuilding.MaximumBuildingHeight = 12;
    a->DefaultBuilding.IsVolumetric = true;
    // The landuse kinds the buildings of the real tiles stand on.
    a->SettingsBuildings = {
        style(BuildingType::Residential, Color::FromBytes(232, 222, 200)),
        style(BuildingType::Place_of_worship, Color::FromBytes(236, 228, 210)),
        style(BuildingType::Attraction, Color::FromBytes(238, 232, 218)),
        style(BuildingType::Park, Color::FromBytes(220, 216, 200), 3, 8),
        style(BuildingType::Garden, Color::FromBytes(220, 216, 200), 3, 8),
        style(BuildingType::Parking, Color::FromBytes(200, 200, 198)),
        style(BuildingType::Pedestrian, Color::FromBytes(210, 208, 204)),
        style(BuildingType::University, Color::FromBytes(228, 218, 196)),
        style(BuildingType::School, Color::FromBytes(228, 218, 196)),
        style(BuildingType::Library, Color::FromBytes(230, 220, 198)),
        style(BuildingType::Hospital, Color::FromBytes(240, 238, 234)),
        style(BuildingType::Prison, Color::FromBytes(190, 190, 188)),
        style(BuildingType::Bridge, Color::FromBytes(205, 203, 198), 2, 6),
        style(BuildingType::Pier, Color::FromBytes(214, 206, 190), 2, 6),
    };
    return a;
}

BuildingFactory* AddMapSceneBuildings(GameObject* mapRoot) {
    // Without a map root the object is created with no parent. The name follows the other layers'
    // pattern, the layer and then "factory".
    GameObject* object = GameObject::Create("buildings factory", mapRoot ? mapRoot->transform() : nullptr);
    auto* buildings = object->AddComponent<BuildingFactory>();
    buildings->FactorySettings = MapSceneBuildingStyles();
    buildings->MergeMeshes = true;
    // Spawn probes land on the roofs and place nothing there. The colliders are triggers, so the
    // avatar walks through as before, and taps pass through them (MapControls::TouchedObject).
    buildings->AddMeshCollider = true;
    // Goes together with the mesh colliders switched on above: as solid colliders, the buildings
    // would block the avatar's CharacterController.
    buildings->MeshCollidersAreTriggers = true;
    buildings->JustDrawEverythingFam = false;
    // The same order as the roads, above water at 0.5.
    buildings->Order = 1.0f;
    buildings->_useTriangulationNet = false;
    return buildings;
}
