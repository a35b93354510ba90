#pragma once
// Seeds the tile cache by copying every file of the packaged folder "defaultZone(3)" that the cache
// does not hold yet. Works where the packaged assets are a plain folder. Copies are atomic and never
// overwrite, so an interrupted copy is completed at the next start. With the map's tile manager set,
// its cache folder is the target and the packaged tiles take the names it looks for.
#include <string>

#include "engine/core/Component.h"

namespace Kartovel::Models {
class TileManagerKel;
}

class CopyData : public Behaviour {
  public:
    // The file being copied.
    std::string fileName;
    // Made absolute at start.
    std::string sourcePath = "Assets/CopyData/defaultZone(3)/";
    // Made absolute at start; the tile manager's cache folder when there is one.
    std::string targetPath = "../CachedTileData/16/";
    ObjectRef<Kartovel::Models::TileManagerKel> tileManager;

    void Start() override;
};
