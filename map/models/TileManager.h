#pragma once
// The kit's plain tile manager: draws a fixed square of tiles around Latitude/Longitude on its
// object and never moves it. Tiles come straight from the older vector-tile service, asking only for
// the layers its plug-ins draw; nothing is cached and no tile budget applies.
//
// Subclasses recentre as the player walks (DynamicTileManager) and keep a disk cache
// (CachedDynamicTileManager).
#include <string>

#include "map/models/TileManagerCore.h"

namespace Kartovel::Models {
class TileManager : public TileManagerCore {
  public:
    TileManager();

    void Start() override;
    // Nothing: the square never moves.
    void Update() override {}
    Routine CreateTile(Vector2d tileTms, Vector2d centerInMercator) override;
    void LoadTile(Vector2d tileTms, Tile* tile) override;

    // The address of a tile (contains the key: never log it unmasked).
    std::string TileUrl(Vector2d tileTms) const;
    const std::string& tileUrlPattern() const { return _tileUrl; }

  private:
    std::string _tileBase;
    // {0} layers, {1} zoom, {2} x, {3} y, {4} format, {5} key.
    std::string _tileUrl;
    std::string _key;
    const std::string _tileFormat = "json";
};
}  // namespace Kartovel::Models
