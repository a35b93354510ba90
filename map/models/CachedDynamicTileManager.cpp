#include "map/models/CachedDynamicTileManager.h"

#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "map/helpers/Extensions.h"

namespace Kartovel::Models {

void CachedDynamicTileManager::Start() {
    CacheFolderPath = (AppPaths::PersistentDataPath() / Helpers::Extensions::Format(RelativeCachePath, Zoom))
                          .lexically_normal();
    if (!Files::IsDirectory(CacheFolderPath)) Files::CreateDirectories(CacheFolderPath);
    Files::RemoveStaleTemporaries(CacheFolderPath);
    DynamicTileManager::Start();
}

std::filesystem::path CachedDynamicTileManager::CacheFile(Vector2d tileTms) const {
    return CacheFileIn(CacheFolderPath, tileTms);
}

void CachedDynamicTileManager::LoadTile(Vector2d tileTms, Tile* tile) {
    LoadCachedTile(tileTms, tile, CacheFile(tileTms), TileUrl(tileTms));
}

}  // namespace Kartovel::Models
