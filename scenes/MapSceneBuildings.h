#pragma once
// The map scene's buildings: extruded and merged, so that the den finds the merged objects by their
// tag "Buildings", and their styles (light greys and beiges per landuse kind of the real tiles).
#include <memory>

#include "map/settings/BuildingFactorySettings.h"

class GameObject;

namespace Kartovel::Models::Factories {
class BuildingFactory;
}

// Adds the object "buildings factory" with the building factory under the map root.
Kartovel::Models::Factories::BuildingFactory* AddMapSceneBuildings(GameObject* mapRoot);

std::shared_ptr<Kartovel::Models::Settings::BuildingFactorySettings> MapSceneBuildingStyles();
