#pragma once
// A following tile manager with a disk cache: a tile's reply is kept in a file named after the
// plug-ins' layers and the tile number, and read from there the next time instead of downloading.
#include <filesystem>
#include <string>

#include "map/models/DynamicTileManager.h"

namespace Kartovel::Models {
class CachedDynamicTileManager : public DynamicTileManager {
  public:
    // Relative to the app's persistent-data folder; {0} is Zoom. The step up puts the cache beside
    // that folder.
    std::string RelativeCachePath = "../CachedTileData/{0}/";
    std::filesystem::path CacheFolderPath;

    void Start() override;
    void LoadTile(Vector2d tileTms, Tile* tile) override;

    std::filesystem::path CacheFile(Vector2d tileTms) const;
};
}  // namespace Kartovel::Models
