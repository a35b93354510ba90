#pragma once
// A tile manager that follows the player: every frame it checks whether the player has left the
// centre tile, moves the centre one tile, creates the tiles now missing and destroys those farther
// than _removeAfter (Manhattan distance in tiles).
#include "engine/math/Rect.h"
#include "map/models/TileManager.h"

class GameObject;

namespace Kartovel::Models {
class DynamicTileManager : public TileManager {
  public:
    // The centre tile's extent in the world x/z plane; leaving it triggers a recentre.
    Rect _centerCollider;
    ObjectRef<GameObject> _player;
    // Tiles farther than this are destroyed; raised at start to at least 2 * Range + 1.
    int _removeAfter = 0;
    // Recentre by shifting the world back one tile (true) or by moving the centre rectangle (false).
    bool _keepCentralized = false;

    void Start() override;
    void Update() override;

    void UpdateTiles();
    Vector2d GetMovementVector(Vector2 p) const;
    void Centralize(Vector2d tileDif);
    void UnloadTiles(Vector2d currentTms);

  private:
    bool warnedNoPlayer_ = false;
};
}  // namespace Kartovel::Models
