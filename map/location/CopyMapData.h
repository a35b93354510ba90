#pragma once
// First-run seeding of the tile cache from the packaged block of 5 x 5 tiles, for app packages whose
// assets are read through an address ("jar:file://...", "http://...") rather than as a plain folder.
//
// The cache folder and the names the tiles are written under come from the map's tile manager (its
// settings and factory list), so the seed keeps matching when the layers it draws change; the packaged
// files keep their own names. A file is written only after its read succeeded, and the marker tile goes
// last, written only when every other tile made it: a seed that was interrupted or failed runs again
// at the next start.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Kartovel::Models {
class TileManagerKel;
}

class CopyMapData : public Behaviour {
  public:
    // The block: tile x from x0 to x0 + 4, tile y from y0 to y0 + 4 (zoom kZoom).
    int x0 = 19293;
    int y0 = 24638;
    // Where the packaged assets are read from; empty: the app's packaged-assets folder.
    std::string streamingAssetsPath;
    // The map whose cache is seeded. Without one: the default cache folder and the packaged names.
    ObjectRef<Kartovel::Models::TileManagerKel> tileManager;

    // How the packaged block's files are named: this, "_", x, "_", y. It belongs to the package.
    static constexpr const char* kPackagedPrefix = "buildings_roads_landuse_water";
    static constexpr int kZoom = 16;

    void Start() override;

    // The block's tiles in copy order: the inner 3 x 3 square column by column from the west, each
    // column from the north, then the outer ring likewise. The marker is part of it.
    std::vector<std::pair<int, int>> BlockTiles() const;
    // The packaged files of BlockTiles, in the same order.
    std::vector<std::string> BlockFileNames() const;
    // The cache file whose presence means the block is seeded: tile (x0 + 1, y0 + 2).
    std::string MarkerFileName() const;
    // A packaged file's name, and the name the cache holds the same tile under.
    static std::string FileNameFor(int x, int y);
    std::string CacheNameFor(int x, int y) const;
    std::filesystem::path CacheFolder() const;

    // Done, whatever the outcome (tests wait for it).
    bool finished = false;

  private:
    Routine copyBlock();
};
