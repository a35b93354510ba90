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
//   a load that fails (no reply, an error status, a text that is no tile: see TileCheck) is retried
//   while the tile stays in the square, after RetryDelay(failures) on the game clock; a retry is a new
//   load, not a new tile, so it costs no tile budget;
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
    // The layer tags of the factory plug-ins as they stand, joined as _tileLayers is (also before the
    // manager has started, for the cache's seeding).
    std::string PluginLayers() const;
    // The cache folder for a path relative to the persistent-data folder, {0} standing for the zoom.
    static std::filesystem::path CacheFolderFor(const std::string& relativePath, int zoom);
    // The cache file name of a tile: CacheFilePrefix(layers), then _x_y.
    static std::string CacheFileName(const std::string& layers, Vector2d tileTms);
    // The layers with "," turned into "_".
    static std::string CacheFilePrefix(const std::string& layers);
    // Starts CreateTile for every key of the square around tms that has no tile yet and lies on the
    // map, column by column from the west, each column from north to south.
    void LoadTiles(Vector2d tms, Vector2d center);
    virtual Routine CreateTile(Vector2d tileTms, Vector2d centerInMercator) = 0;
    virtual void LoadTile(Vector2d tileTms, Tile* tile) = 0;
    // Parses on a worker and builds the tile on the main thread, whatever the text holds.
    void ConstructTile(std::string text, Tile* tile);

    // Seconds before the retry of a tile whose load failed `failures` times: 2, 4, 8 ... 60 at most.
    static double RetryDelay(int failures);
    static constexpr double kMaxRetryDelay = 60;
    // Whether tms lies in the square around the centre tile.
    bool InSquare(Vector2d tms) const;

    // "x/y" of a tile number, for log lines and the trace.
    static std::string TileLabel(Vector2d tms);

  protected:
    void BuildSquare();
    // Registers and places the tile object of tileTms; no data yet.
    Tile* MakeTile(Vector2d tileTms, Vector2d centerInMercator);
    // Reads the cache file when it exists and holds a tile; otherwise downloads url (which holds the
    // key: it is never logged), writes the reply to the cache file when it is a tile and builds it.
    void LoadCachedTile(Vector2d tileTms, Tile* tile, const std::filesystem::path& cacheFile,
                        const std::string& url);
    // The failed load of a tile still alive: logged, traced and retried after RetryDelay.
    void TileLoadFailed(Tile* tile, const std::string& why);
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
    // Where a text came from: what is done with it once parsed, and what it means when it is no tile.
    enum class TextFrom { Caller, CacheFile, Download };
    void DownloadTile(Vector2d tileTms, Tile* tile, const std::filesystem::path& cacheFile,
                      const std::string& url);
    void BuildTile(Tile* tile, std::shared_ptr<const JsonDocument> data);
    // Also runs after the manager is gone, so that a downloaded tile still reaches the cache.
    // `layers` are those asked when the load began: the rule still holds once the manager is gone.
    static void ParseTileText(TileManagerCore* manager, Tile* tile, std::string text, TextFrom from,
                              std::filesystem::path cacheFile, std::string url, std::string layers,
                              Vector2d tileTms);
    // A parsed text back on the main thread.
    static void TileTextParsed(TileManagerCore* manager, Tile* tile, std::shared_ptr<const JsonDocument> doc,
                               const std::string& text, TextFrom from, const std::filesystem::path& cacheFile,
                               const std::string& url, const std::string& layers, Vector2d tileTms);
};
}  // namespace Kartovel::Models
