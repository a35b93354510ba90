#pragma once
// The map's link to the device location and the holder of the tile budget.
//
// The budget counts tile creation attempts since the last reset; it is process-wide, so it carries
// over scene loads. The tile manager adds to it, "resetTileAmount" zeroes it.
#include "engine/core/Component.h"

namespace Kartovel::Models {
class TileManagerKel;
}

class BrainC : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // Tile creation attempts since the last reset (refused attempts included).
    static inline int totalTiles = 0;
    // Relayed as data use; nothing raises it yet.
    static inline int totalBytes = 0;

    // The tile manager that receives fixes and rebuilds.
    ObjectRef<Kartovel::Models::TileManagerKel> TileManagerKel;

    // Any value: the tile manager may create tiles again.
    void resetTileAmount(int value);
};
