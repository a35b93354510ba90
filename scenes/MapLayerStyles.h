#pragma once
// The map scene's layer style assets: which kinds each factory draws and in which colour. Plain
// colours that read well from the map camera: roads grey to white by rank, water blue, green zones in
// greens. Only the kinds the real tiles carry are listed.
#include <memory>

#include "map/settings/LanduseFactorySettings.h"
#include "map/settings/RoadFactorySettings.h"
#include "map/settings/WaterFactorySettings.h"

class MapLayerStyles {
  public:
    static std::shared_ptr<Kartovel::Models::Settings::RoadFactorySettings> Roads();
    static std::shared_ptr<Kartovel::Models::Settings::LanduseFactorySettings> Landuse();
    static std::shared_ptr<Kartovel::Models::Settings::WaterFactorySettings> Water();
};
