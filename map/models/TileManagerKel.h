#pragma once
// Keeps a square of zoom-16 vector tiles around the player on the map root.
//
// Each tile comes from the disk cache or, when it is not cached, from the vector-tile service; its
// text is parsed on a worker and handed back on the main thread to every plug-in. Every 0.1 s the
// manager checks whether the player has left the centre tile, moves the centre one tile, creates the
// missing tiles and destroys those too far behind. Every creation attempt counts against the tile
// budget (BrainC::totalTiles), refused ones included.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "map/helpers/Vector2d.h"
#include "map/models/Plugin.h"
#include "map/models/Tile.h"

class BrainC;
class GameObject;

namespace Kartovel::Models {
class TileManagerKel : public Behaviour {
  public:
    using Vector2d = Helpers::VectorD::Vector2d;

    // Placed on every new tile.
    Prefab mapSpawnerObject;
    // Degrees; the centre of the square at the start and at each rebuild.
    float Latitude = 40.7127f;
    float Longitude = -74.0059f;
    // Half-width of the square in tiles.
    int Range = 3;
    int Zoom = 16;
    // World units per tile edge.
    float TileSize = 100;
    ObjectRef<BrainC> brainC;
    std::shared_ptr<Material> MapMaterial;
    ObjectRef<GameObject> TileHost;
    std::vector<ObjectRef<Plugins::Plugin>> _plugins;
    std::unordered_map<Vector2d, ObjectRef<Tile>> Tiles;
    Vector2d CenterTms;
    // The point that world position (0, 0, 0) stands for.
    Vector2d CenterInMercator;
    std::string RelativeCachePath = "../CachedTileData/{0}/";
    std::filesystem::path CacheFolderPath;
    // The centre tile's extent in the world x/z plane; leaving it triggers a recentre.
    Rect _centerCollider;
    ObjectRef<GameObject> _player;
    // Tiles farther than this (Manhattan distance in tiles) are destroyed; raised at start.
    int _removeAfter = 0;
    // Recentre by shifting the world back one tile (true) or by moving the centre rectangle (false).
    bool _keepCentralized = false;
    // Distinct layer tags of the factory plug-ins, joined by ","; names the cache files.
    std::string _tileLayers;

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
    void InitFactories();
    void InitLayers();
    void LoadTiles(Vector2d tms, Vector2d center);
    Routine CreateTile(Vector2d tileTms, Vector2d centerInMercator);
    void LoadTile(Vector2d tileTms, Tile* tile);
    // Parses on a worker and builds the tile on the main thread. With a cache target the text is
    // written there once it has parsed as a JSON object, whether or not the tile still exists.
    void ConstructTile(std::string text, Tile* tile, std::filesystem::path cacheTarget = {});
    void UpdateTiles();
    Vector2d GetMovementVector(Vector2 p) const;
    void Centralize(Vector2d tileDif);
    void UnloadTiles(Vector2d currentTms);

    // The address of a tile (contains the key: never log it unmasked) and its cache file.
    std::string TileUrl(Vector2d tileTms) const;
    std::filesystem::path CacheFile(Vector2d tileTms) const;
    const std::string& tileUrlPattern() const { return _tileUrl; }

    static constexpr int kTileBudget = 60;

  private:
    void StartSteps();
    Routine updateTiles();
    void BuildTile(Tile* tile, std::shared_ptr<const JsonDocument> data);
    // Also runs after the manager is gone, so that a reply still reaches the cache.
    static void ConstructTileFor(TileManagerKel* manager, Tile* tile, std::string text,
                                 std::filesystem::path cacheTarget, Vector2d tileTms);

    std::string _tileBase;
    // {0} layers, {1} zoom, {2} x, {3} y, {4} format, {5} key.
    std::string _tileUrl;
    std::string _key;
    const std::string _tileFormat = "json";
    Coroutine updateCheck_;
    bool warnedNoPlayer_ = false;
};
}  // namespace Kartovel::Models
