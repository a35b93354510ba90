#pragma once
// The last plug-in of the map scene: one log line per built tile telling how many objects of each
// kind the layer factories made on it, so a headless run shows what the map drew.
#include <string>

#include "map/models/Plugin.h"

class MapSceneTileReport : public Kartovel::Models::Plugins::Plugin {
  public:
    void Create(Kartovel::Models::Tile* tile) override;
    // The line for a tile as it stands.
    static std::string Summary(const Kartovel::Models::Tile* tile);
};
