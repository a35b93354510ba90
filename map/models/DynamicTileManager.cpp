/*
 * Makes the tile manager follow a player by handing its own state to the base class helpers. Start
 * prepares the removal distance and the centre rectangle, and each frame UpdateTiles passes them
 * to FollowPlayer together with the player. The remaining methods are thin wrappers that supply
 * the same members to the single steps.
 */
#include "map/models/DynamicTileManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kartovel::Models {

void DynamicTileManager::Start() {
    TileManager::Start();
    // The corner of a square reaching Range tiles each way is 2 * Range away in Manhattan
    // distance. With Range 2 that is 4, so a limit of at least 5 keeps tiles of the current square
    // from being destroyed.
    _removeAfter = std::max(_removeAfter, 2 * Range + 1);
    // Centred on the world origin: a TileSize of 600 spans -300 to 300 on both axes.
    _centerCollider = Rect(-TileSize / 2, -TileSize / 2, TileSize, TileSize);
}

void DynamicTileManager::Update() {
    UpdateTiles();
}

void DynamicTileManager::UpdateTiles() {
    GameObject* player = _player.get();
    if (!player) {
        // This runs every frame, so the flag limits the warning to one per component; it is not
        // cleared if a player appears later.
        if (!warnedNoPlayer_) Debug::LogWarning(name() + ": no player object, the map does not follow");
        warnedNoPlayer_ = true;
        return;
    }
    FollowPlayer(player, _centerCollider, _keepCentralized, _removeAfter);
}

DynamicTileManager::Vector2d DynamicTileManager::GetMovementVector(Vector2 p) const {
    return MovementVector(_centerCollider, p);
}

void DynamicTileManager::Centralize(Vector2d tileDif) {
    ShiftCentre(tileDif, _keepCentralized, _centerCollider, _player.get());
}

void DynamicTileManager::UnloadTiles(Vector2d currentTms) {
    UnloadBeyond(currentTms, _removeAfter);
}

}  // namespace Kartovel::Models
