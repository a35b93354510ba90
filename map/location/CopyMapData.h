#pragma once
// First-run seeding of the tile cache from the packaged block of 5 x 5 tiles, for app packages whose
// assets are read through an address ("jar:file://...", "http://...") rather than as a plain folder.
//
// A file is written only after its read succeeded, and the marker tile goes last, written only when
// every other tile made it: a seed that was interrupted or failed runs again at the next start.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class CopyMapData : public Behaviour {
  public:
    // The block: tile x from x0 to x0 + 4, tile y from y0 to y0 + 4 (zoom 16).
    int x0 = 19293;
    int y0 = 24638;
    // Where the packaged assets are read from; empty: the app's packaged-assets folder.
    std::string streamingAssetsPath;

    void Start() override;

    // The block's files in copy order: the inner 3 x 3 square column by column from the west, each
    // column from the north, then the outer ring likewise. The marker is part of it.
    std::vector<std::string> BlockFileNames() const;
    // The file whose presence in the cache means the block is seeded: tile (x0 + 1, y0 + 2).
    std::string MarkerFileName() const;
    static std::string FileNameFor(int x, int y);
    static std::filesystem::path CacheFolder();

    // Done, whatever the outcome (tests wait for it).
    bool finished = false;

  private:
    Routine copyBlock();
};
