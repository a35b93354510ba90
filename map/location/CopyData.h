#pragma once
// Seeds the tile cache by copying every file of the packaged folder "defaultZone(3)" that the cache
// does not hold yet. Works where the packaged assets are a plain folder. Copies are atomic and never
// overwrite, so an interrupted copy is completed at the next start.
#include <string>

#include "engine/core/Component.h"

class CopyData : public Behaviour {
  public:
    // The file being copied.
    std::string fileName;
    // Made absolute at start.
    std::string sourcePath = "Assets/CopyData/defaultZone(3)/";
    std::string targetPath = "../CachedTileData/16/";

    void Start() override;
};
