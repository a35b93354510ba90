#pragma once
// What every tile manager shares: the square of zoom-16 tiles around a centre tile, the tile objects
// under the "Tiles" host, the plug-in list and layer names, the worker-thread parse with the hand-over
// to the plug-ins, the cached load, and the recentre and unload steps.
//
// A manager derives from it, says how one tile is created (CreateTile) and fetched (LoadTile), and
// strings the steps together in its own start and frame steps:
//   BuildSquare()            material, plug-ins, layers, centre, host, the full square, the scale;
//   MakeTile(...)            one registered, placed, still empty tile object;
//   LoadCachedTile(...)      cache file when present, else download, cache the reply and build;
//   ConstructTile(...)       parse on a worker, then every plug-in on the main thread;
//   FollowPlayer(...)        recentre by one tile when the player left the centre rectangle, fill the
//                            square again and unload what lies too far behind.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/platform/JsonDocument.h"
#include "engine/render/Material.h"
#include "map/helpers/Vector2d.h"
#include "map/models/Plugin.h"
#include "map/models/Tile.h"

class GameObject;

namespace Kartovel::Models {
class TileManagerCore : public Behaviour {
  public:
    using Vector2d = Helpers::VectorD::Vector2d;

    // Degrees; the centre of the square.
    float Latitude = 40.7127f;
    float Longitude = -74.0059f;
    // Half-width of the square in tiles: the square is (2 * Range + 1)^2 tiles.
    int Range = 3;
    int Zoom = 16;
    // World units per tile edge.
    float TileSize = 100;
    std::shared_ptr<Material> MapMaterial;
    ObjectRef<GameObject> TileHost;
    std::vector<ObjectRef<Plugins::Plugin>> _plugins;
    std::unordered_map<Vector2d, ObjectRef<Tile>> Tiles;
    Vector2d CenterTms;
    // The point that world position (0, 0, 0) stands for.
    Vector2d CenterInMercator;
    // Distinct layer tags of the factory plug-ins, joined by ","; names the cache files.
    std::string _tileLayers;

    // Every plug-in on this object and its active children, in hierarchy order.
    void InitFactories();
    void InitLayers();
    // Starts CreateTile for every key of the square around tms that has no tile yet, column by column
    // from the west, each column from north to south.
    void LoadTiles(Vector2d tms, Vector2d center);
    virtual Routine CreateTile(Vector2d tileTms, Vector2d centerInMercator) = 0;
    virtual void LoadTile(Vector2d tileTms, Tile* tile) = 0;
    // Parses on a worker and builds the tile on the main thread. With a cache target the text is
    // written there once it has parsed as a JSON object, whether or not the tile still exists.
    void ConstructTile(std::string text, Tile* tile, std::filesystem::path cacheTarget = {});

    // "x/y" of a tile number, for log lines and the trace.
    static std::string TileLabel(Vector2d tms);

  protected:
    void BuildSquare();
    // Registers and places the tile object of tileTms; no data yet.
    Tile* MakeTile(Vector2d tileTms, Vector2d centerInMercator);
    // Reads the cache file when it exists; otherwise downloads url (which holds the key: it is never
    // logged), writes the reply to the cache file and builds the tile.
    void LoadCachedTile(Vector2d tileTms, Tile* tile, const std::filesystem::path& cacheFile,
                        const std::string& url);
    // _tileLayers with "," turned into "_", then _x_y.
    std::filesystem::path CacheFileIn(const std::filesystem::path& folder, Vector2d tileTms) const;
    // The request of a tile: {0} layers, {1} zoom, {2} x, {3} y, {4} format, {5} key.
    std::string FormatTileUrl(const std::string& base, const std::string& pattern, const std::string& layers,
                              Vector2d tileTms, const std::string& format, const std::string& key) const;

    // Recentring. Tile y grows southwards, world z northwards.
    static Vector2d MovementVector(const Rect& centerCollider, Vector2 p);
    void ShiftCentre(Vector2d tileDif, bool keepCentralized, Rect& centerCollider, GameObject* player);
    // Destroys every tile whose Manhattan distance to currentTms is greater than removeAfter.
    void UnloadBeyond(Vector2d currentTms, int removeAfter);
    void FollowPlayer(GameObject* player, Rect& centerCollider, bool keepCentralized, int removeAfter);

  private:
    void BuildTile(Tile* tile, std::shared_ptr<const JsonDocument> data);
    // Also runs after the manager is gone, so that a reply still reaches the cache.
    static void ConstructTileFor(TileManagerCore* manager, Tile* tile, std::string text,
                                 std::filesystem::path cacheTarget, Vector2d tileTms);
};
}  // namespace Kartovel::Models
