/*
 * Raises the tile's Destroyed event when its object goes, and describes the tile as a state word
 * plus its number.
 */
#include "map/models/Tile.h"

namespace Kartovel::Models {

void Tile::OnDestroy() {
    Destroyed.Invoke(this, nullptr);
}

std::string Tile::describe() const {
    // Data is tested first, so a tile already reads "data" while its plug-ins are still running.
    const char* state = Data ? "data" : loadState == LoadState::Failed ? "failed" : "empty";
    return std::string(state) + " " + std::to_string(static_cast<long long>(TileTms.x)) + "/" +
           std::to_string(static_cast<long long>(TileTms.y));
}

}  // namespace Kartovel::Models
