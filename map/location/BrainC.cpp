#include "map/location/BrainC.h"

const MessageTable* BrainC::messageTable() const {
    static const MessageTable table{{"resetTileAmount", &BrainC::resetTileAmount}};
    return &table;
}

void BrainC::resetTileAmount(int /*value*/) {
    totalTiles = 0;
}
