#pragma once
// The tile's ground: a square named "map" covering the tile, with a mesh collider. Taps and spawners
// find the ground by that name.
#include <array>
#include <string>

#include "map/models/Plugin.h"
#include "map/models/TileServices.h"

namespace Kartovel::Models::Plugins {
class MapImagePlugin : public Plugin {
  public:
    // Chosen raster style and the raster base addresses by style, in TileServices order. The ground
    // is drawn with the tile's material only; nothing reads these.
    TileServices TileService = TileServices::Default;
    std::array<std::string, 6> TileServiceUrls{
        "",       "usgs_large_scale/", "terrain-background/",
        "toner/", "watercolor/",       "ArcGIS/rest/services/World_Imagery/MapServer/tile/"};

    void Create(Tile* tile) override;
};
}  // namespace Kartovel::Models::Plugins
