#pragma once
// Keeps a square of zoom-16 vector tiles around the player on the map root.
//
// Each tile comes from the disk cache or, when it is not cached, from the vector-tile service; its
// text is parsed on a worker and handed back on the main thread to every plug-in. Every 0.1 s the
// manager checks whether the player has left the centre tile, moves the centre one tile, creates the
// missing tiles and destroys those too far behind. Every creation attempt counts against the tile
// budget (BrainC::totalTiles), refused ones included. A load that fails is retried with a growing
// back-off while the tile stays in the square; a retry is no new creation and costs no budget.
#include <filesystem>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/math/Rect.h"
#include "map/models/TileManagerCore.h"

class BrainC;
class GameObject;

namespace Kartovel::Models {
class TileManagerKel : public TileManagerCore {
  public:
    // Placed on every new tile.
    Prefab mapSpawnerObject;
    ObjectRef<BrainC> brainC;
    static constexpr const char* kRelativeCachePath = "../CachedTileData/{0}/";
    // Relative to the persistent-data folder; {0} is Zoom.
    std::string RelativeCachePath = kRelativeCachePath;
    std::filesystem::path CacheFolderPath;
    // The centre tile's extent in the world x/z plane; leaving it triggers a recentre.
    Rect _centerCollider;
    ObjectRef<GameObject> _player;
    // Tiles farther than this (Manhattan distance in tiles) are destroyed; raised at start.
    int _removeAfter = 0;
    // Recentre by shifting the world back one tile (true) or by moving the centre rectangle (false).
    bool _keepCentralized = false;
    // Whether creations count against the tile budget; the tutorial's practice square does not.
    bool countsTowardBudget = true;

    TileManagerKel();

    void Start() override;

    // Rebuilds the whole square around Latitude/Longitude (after a fresh fix).
    void newLocation();
    // Moves the player object to Latitude/Longitude.
    void playerLocation();
    // The same move, returning the position.
    Vector3 GetWorldPositionFromCoordinates();
    // The fractional position of a point inside its zoom-16 tile.
    Vector2 posInTile(float lat, float lng);

    // The steps below make up the start and the recentre; public for the location bridge and tests.
    Routine CreateTile(Vector2d tileTms, Vector2d centerInMercator) override;
    void LoadTile(Vector2d tileTms, Tile* tile) override;
    void UpdateTiles();
    Vector2d GetMovementVector(Vector2 p) const;
    void Centralize(Vector2d tileDif);
    void UnloadTiles(Vector2d currentTms);

    // The address of a tile (contains the key: never log it unmasked) and its cache file.
    std::string TileUrl(Vector2d tileTms) const;
    std::filesystem::path CacheFile(Vector2d tileTms) const;
    // The cache folder and the start of its file names ("buildings_roads_landuse_water" with the
    // game's plug-ins) as the manager will look for them, worked out from the settings and the factory
    // plug-ins as they stand, so that the seeding of the cache can use them before the manager starts.
    std::filesystem::path CacheFolder() const;
    std::string SeedFilePrefix() const;
    const std::string& tileUrlPattern() const { return _tileUrl; }

    static constexpr int kTileBudget = 60;

  private:
    void StartSteps();
    Routine updateTiles();

    std::string _tileBase;
    // {0} layers, {1} zoom, {2} x, {3} y, {4} format, {5} key.
    std::string _tileUrl;
    std::string _key;
    const std::string _tileFormat = "json";
    Coroutine updateCheck_;
    bool warnedNoPlayer_ = false;
};
}  // namespace Kartovel::Models
