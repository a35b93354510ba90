/*
 * Adds a disk cache to the dynamic tile manager: Start fixes the folder for the current Zoom, and
 * LoadTile passes on both the cache file and the download address.
 */
#include "map/models/CachedDynamicTileManager.h"

#include "engine/platform/Files.h"

namespace Kartovel::Models {

void CachedDynamicTileManager::Start() {
    CacheFolderPath = CacheFolderFor(RelativeCachePath, Zoom);
    if (!Files::IsDirectory(CacheFolderPath)) Files::CreateDirectories(CacheFolderPath);
    Files::RemoveStaleTemporaries(CacheFolderPath);
    // Comes last because LoadTile needs CacheFolderPath already set.
    DynamicTileManager::Start();
}

std::filesystem::path CachedDynamicTileManager::CacheFile(Vector2d tileTms) const {
    return CacheFileIn(CacheFolderPath, tileTms);
}

void CachedDynamicTileManager::LoadTile(Vector2d tileTms, Tile* tile) {
    LoadCachedTile(tileTms, tile, CacheFile(tileTms), TileUrl(tileTms));
}

}  // namespace Kartovel::Models
