/*
 * Builds a square of tiles around a coordinate and takes them from request to finished scene
 * objects. LoadTiles starts CreateTile for free places and MakeTile registers the object in Tiles;
 * text from the cache, a download or a caller then goes through ParseTileText to a worker and
 * returns to TileTextParsed, which fetches again, fails the tile or passes it to BuildTile.
 * Asynchronous steps hold ObjectRefs and look them up again, because manager or tile may be gone
 * by then. BuildSquare has to run first: loading needs the plug-in list, layer string and centre
 * it sets.
 */
#include "map/models/TileManagerCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Trace.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Camera.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/location/BrainC.h"
#include "map/models/Factory.h"
#include "map/models/TileCheck.h"

namespace Kartovel::Models {

using Helpers::Extensions;
using Helpers::GM;
using Helpers::VectorD::RectD;
using Helpers::VectorD::Vector3d;

namespace {

// Tile numbers are stored as doubles; the cast keeps std::to_string from writing "35210.000000"
// into names and labels.
std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

std::shared_ptr<Material> groundMaterial() {
    static const std::shared_ptr<Material> ground = [] {
        auto m = std::make_shared<Material>("Standard", "Ground");
        m->color = Color(0.78f, 0.80f, 0.72f, 1.0f);
        return m;
    }();
    return ground;
}

}  // namespace

std::string TileManagerCore::TileLabel(Vector2d tms) {
    return whole(tms.x) + "/" + whole(tms.y);
}

// The order matters: InitLayers reads the plug-ins InitFactories collected, and the layer string
// it makes must be ready before LoadTiles, as tile addresses and cache names contain it.
void TileManagerCore::BuildSquare() {
    if (!MapMaterial) MapMaterial = groundMaterial();
    InitFactories();
    InitLayers();

    CenterTms = GM::MetersToTile(GM::LatLonToMeters(Latitude, Longitude), Zoom);
    TileHost = GameObject::Create("Tiles", transform());
    Tiles.clear();
    const RectD centerBounds = GM::TileBounds(CenterTms, Zoom);
    CenterInMercator = centerBounds.Center();
    LoadTiles(CenterTms, CenterInMercator);

    // Tiles are laid out in mercator metres and the root's scale brings one tile to TileSize world
    // units. With a TileSize of 100 and a tile 611.5 m wide the scale is about 0.164.
    const float scale = static_cast<float>(TileSize / centerBounds.Width());
    transform()->localScale = Vector3(scale, scale, scale);
}

void TileManagerCore::InitFactories() {
    _plugins.clear();
    for (Plugins::Plugin* p : GetComponentsInChildren<Plugins::Plugin>()) _plugins.emplace_back(p);
}

namespace {

// Joins the layer names in first-seen order without duplicates, so factories for roads, water and
// roads give "roads,water". Plug-ins that are not factories, such as the ground, ask for no layer.
std::string joinedLayers(const std::vector<Plugins::Plugin*>& plugins) {
    std::vector<std::string> tags;
    for (Plugins::Plugin* p : plugins) {
        auto* factory = dynamic_cast<Factories::Factory*>(p);
        if (!factory) continue;
        std::string tag = factory->XmlTag();
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
    }
    std::string joined;
    for (size_t i = 0; i < tags.size(); ++i) joined += (i ? "," : "") + tags[i];
    return joined;
}

}  // namespace

void TileManagerCore::InitLayers() {
    std::vector<Plugins::Plugin*> plugins;
    for (auto& ref : _plugins)
        if (Plugins::Plugin* p = ref.get()) plugins.push_back(p);
    _tileLayers = joinedLayers(plugins);
}

// Searches the components afresh instead of reading _plugins, so it does not depend on
// InitFactories having run.
std::string TileManagerCore::PluginLayers() const {
    return joinedLayers(GetComponentsInChildren<Plugins::Plugin>());
}

std::filesystem::path TileManagerCore::CacheFolderFor(const std::string& relativePath, int zoom) {
    return (AppPaths::PersistentDataPath() / Extensions::Format(relativePath, zoom)).lexically_normal();
}

std::string TileManagerCore::CacheFilePrefix(const std::string& layers) {
    std::string prefix = layers;
    std::replace(prefix.begin(), prefix.end(), ',', '_');
    return prefix;
}

// The layer list is part of the name, so a changed set of factories does not pick up files that
// hold other layers. "roads,water" at 35210/21493 gives "roads_water_35210_21493".
std::string TileManagerCore::CacheFileName(const std::string& layers, Vector2d tileTms) {
    return CacheFilePrefix(layers) + "_" + whole(tileTms.x) + "_" + whole(tileTms.y);
}

void TileManagerCore::LoadTiles(Vector2d tms, Vector2d center) {
    // Near the map's edge part of the square lies off the map: there is no such tile to ask for.
    const double tilesAcross = std::ldexp(1.0, Zoom);
    // The square has 2 * Range + 1 tiles a side, so a Range of 1 covers nine places.
    for (int dx = -Range; dx <= Range; ++dx)
        for (int dy = -Range; dy <= Range; ++dy) {
            const Vector2d key(tms.x + dx, tms.y + dy);
            // Valid numbers run from 0 to tilesAcross - 1; at zoom 16 that is 0 to 65535.
            if (key.x < 0 || key.y < 0 || key.x >= tilesAcross || key.y >= tilesAcross) continue;
            // Places already in Tiles are skipped, whatever their load state, so after a recentre
            // just the newly uncovered ones are created.
            if (Tiles.count(key)) continue;
            StartCoroutine(CreateTile(key, center));
        }
}

Tile* TileManagerCore::MakeTile(Vector2d tileTms, Vector2d centerInMercator) {
    const RectD rect = GM::TileBounds(tileTms, Zoom);
    GameObject* go = GameObject::Create("tile " + whole(tileTms.x) + "-" + whole(tileTms.y));
    Tile* tile = go->AddComponent<Tile>();
    tile->Zoom = Zoom;
    tile->TileTms = tileTms;
    tile->TileCenter = Vector3d(rect.Center().x, rect.Center().y, 0);
    tile->Material = MapMaterial;
    tile->Rect = GM::TileBounds(tileTms, Zoom);
    // Registering the tile here, before its text is requested, is what makes LoadTiles skip this
    // place from now on.
    Tiles[tileTms] = tile;
    // The offset from the reference centre is in metres. SetParent is told not to keep the world
    // position, so this stays the local position and the root's scale applies to it.
    go->transform()->localPosition = Extensions::ToVector3(rect.Center() - centerInMercator);
    go->transform()->SetParent(TileHost ? TileHost->transform() : nullptr, false);
    Trace::Event("tile", "create " + TileLabel(tileTms));
    return tile;
}

// The argument order must match the pattern's placeholders: layers, zoom, x, y, format, key. The
// numbers are cast to integers to be written without decimals, and the key is encoded because it
// goes into a query string.
std::string TileManagerCore::FormatTileUrl(const std::string& base, const std::string& pattern,
                                           const std::string& layers, Vector2d tileTms,
                                           const std::string& format, const std::string& key) const {
    return base + Extensions::Format(pattern, layers, Zoom, static_cast<long long>(tileTms.x),
                                     static_cast<long long>(tileTms.y), format, Url::encodeComponent(key));
}

std::filesystem::path TileManagerCore::CacheFileIn(const std::filesystem::path& folder,
                                                   Vector2d tileTms) const {
    return folder / CacheFileName(_tileLayers, tileTms);
}

// Tries the cache file first and falls back to a download when it is missing or unreadable. A file
// that reads well but turns out to be no tile is dealt with later, in TileTextParsed.
void TileManagerCore::LoadCachedTile(Vector2d tileTms, Tile* tile, const std::filesystem::path& cacheFile,
                                     const std::string& url) {
    // A retry comes through here as well, so the earlier Failed state has to be cleared.
    if (tile) tile->loadState = Tile::LoadState::Loading;
    if (Files::Exists(cacheFile)) {
        std::string text;
        const FileResult read = Files::ReadText(cacheFile, text);
        if (read) {
            Trace::Event("tile", "cache " + TileLabel(tileTms));
            ParseTileText(this, tile, std::move(text), TextFrom::CacheFile, cacheFile, url, _tileLayers,
                          tileTms);
            return;
        }
        Debug::LogError("tile " + TileLabel(tileTms) +
                        ": cache file unreadable, fetching it again: " + read.error);
    }
    DownloadTile(tileTms, tile, cacheFile, url);
}

void TileManagerCore::DownloadTile(Vector2d tileTms, Tile* tile, const std::filesystem::path& cacheFile,
                                   const std::string& url) {
    Trace::Event("tile", "download " + TileLabel(tileTms));
    Http::Get(
        url,
        [self = ObjectRef<TileManagerCore>(this), ref = ObjectRef<Tile>(tile), file = cacheFile, url,
         layers = _tileLayers, tileTms](const HttpResponse& reply) {
            // Bytes are counted before the status is looked at, so the body of a failed reply
            // counts too.
            BrainC::AddDownloadedBytes(reply.text.size());
            TileManagerCore* manager = self.get();
            if (!reply.ok()) {
                const std::string why =
                    "download failed: " +
                    (reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error);
                // A retry needs both the manager and the tile; if either is gone the failure is
                // just logged.
                if (manager && ref) {
                    manager->TileLoadFailed(ref.get(), why);
                } else {
                    Debug::LogError("tile " + TileLabel(tileTms) + ": " + why);
                    Trace::Event("tile", "failed " + TileLabel(tileTms));
                }
                return;
            }
            // The scene may be gone; a tile in the reply still belongs in the cache.
            ParseTileText(manager, ref.get(), reply.text, TextFrom::Download, file, url, layers, tileTms);
        },
        static_cast<size_t>(Settings::GetInt("http.maxTileReplyBytes")));
}

// For text the caller already holds: it takes the same parse and build path, but with no cache
// file and no address to fetch again from.
void TileManagerCore::ConstructTile(std::string text, Tile* tile) {
    ParseTileText(this, tile, std::move(text), TextFrom::Caller, {}, {}, _tileLayers,
                  tile ? tile->TileTms : Vector2d());
}

// Static, with the manager passed as a pointer that may be null, so that a download can still be
// checked and cached after the scene has gone. Layers and tile number travel by value for the same
// reason.
void TileManagerCore::ParseTileText(TileManagerCore* manager, Tile* tile, std::string text, TextFrom from,
                                    std::filesystem::path cacheFile, std::string url, std::string layers,
                                    Vector2d tileTms) {
    // The cache gets the reply exactly as received, so keep the text apart from the one the parser
    // decodes in place.
    std::shared_ptr<const std::string> original;
    // Just a download is written to the cache, so text from other sources is spared this copy.
    if (from == TextFrom::Download) original = std::make_shared<const std::string>(text);
    WorkerPool::runOnWorker(
        [text = std::move(text)]() mutable { return JsonDocument::Parse(std::move(text)); },
        [self = ObjectRef<TileManagerCore>(manager), ref = ObjectRef<Tile>(tile), original, from,
         cacheFile = std::move(cacheFile), url = std::move(url), layers = std::move(layers),
         tileTms](std::shared_ptr<const JsonDocument> doc) {
            // Both branches lvalues, so that the reply is not copied once more.
            static const std::string none;
            TileTextParsed(self.get(), ref.get(), std::move(doc), original ? *original : none, from,
                           cacheFile, url, layers, tileTms);
        });
}

// The source decides what a bad text leads to: a cached file is removed and downloaded again,
// while a download fails the tile and is not cached. Text from ConstructTile skips the check.
void TileManagerCore::TileTextParsed(TileManagerCore* manager, Tile* tile,
                                     std::shared_ptr<const JsonDocument> doc, const std::string& text,
                                     TextFrom from, const std::filesystem::path& cacheFile,
                                     const std::string& url, const std::string& layers, Vector2d tileTms) {
    // An object waiting to be destroyed can still be reached through its reference. Treating it as
    // gone keeps plug-ins from building on it and no retry is started for it.
    if (tile && tile->gameObject()->destroyPending()) tile = nullptr;
    const std::string problem =
        from == TextFrom::Caller ? std::string() : TileCheck::Problem(doc.get(), layers);
    if (from == TextFrom::CacheFile && !problem.empty()) {
        // A cached file is used for good, so one that is no tile must go, or the tile stays bare.
        Debug::LogWarning("tile " + TileLabel(tileTms) + ": cache file is no tile (" + problem +
                          "), fetching it again");
        std::error_code ec;
        // remove also returns false when the file was already missing, but then leaves ec clear,
        // so just real errors are logged.
        if (!std::filesystem::remove(cacheFile, ec) && ec)
            Debug::LogError("tile " + TileLabel(tileTms) + ": cannot remove the cache file: " + ec.message());
        // Goes straight to the download instead of LoadCachedTile, so a file that could not be
        // removed is not read again in a loop.
        if (manager && tile) manager->DownloadTile(tileTms, tile, cacheFile, url);
        return;
    }
    if (from == TextFrom::Download) {
        if (!problem.empty()) {
            const std::string why = "reply is no tile (" + problem + "), not cached";
            if (manager && tile) {
                manager->TileLoadFailed(tile, why);
            } else {
                Debug::LogWarning("tile " + TileLabel(tileTms) + ": " + why);
            }
            return;
        }
        // The write comes before the test for a live tile, so a valid reply is kept even if its
        // tile was unloaded meanwhile. A failed write is logged and the tile is still built.
        const FileResult written = Files::WriteText(cacheFile, text);
        if (!written)
            Debug::LogError("tile " + TileLabel(tileTms) + ": cache write failed: " + written.error);
    }
    if (!tile || !manager) return;
    manager->BuildTile(tile, std::move(doc));
}

namespace {

// Runs on the tile, so it ends with it; a tile outside the square when its time comes waits again.
Routine retryTileLoad(ObjectRef<TileManagerCore> manager, ObjectRef<Tile> tile, double delay) {
    for (;;) {
        co_await WaitForSeconds(delay);
        // Both are looked up after each wait, since either may have been destroyed during it.
        TileManagerCore* m = manager.get();
        Tile* t = tile.get();
        if (!m || !t) co_return;
        if (!m->InSquare(t->TileTms)) continue;
        Trace::Event("tile", "retry " + TileManagerCore::TileLabel(t->TileTms));
        // LoadTile is virtual, so the retry follows the subclass's own loading path. If that load
        // ends in TileLoadFailed, it starts a new routine with a longer delay, and this one can
        // finish.
        m->LoadTile(t->TileTms, t);
        co_return;
    }
}

}  // namespace

// Doubles from 2 seconds: failures 1, 2, 3 and 4 give 2, 4, 8 and 16, up to kMaxRetryDelay. The
// loop stops on reaching the cap, so a large count costs no extra turns.
double TileManagerCore::RetryDelay(int failures) {
    double delay = 2;
    for (int i = 1; i < failures && delay < kMaxRetryDelay; ++i) delay *= 2;
    return std::min(delay, kMaxRetryDelay);
}

// Tests the same square LoadTiles fills, corners included, unlike the Manhattan distance used for
// unloading.
bool TileManagerCore::InSquare(Vector2d tms) const {
    return std::abs(tms.x - CenterTms.x) <= Range && std::abs(tms.y - CenterTms.y) <= Range;
}

void TileManagerCore::TileLoadFailed(Tile* tile, const std::string& why) {
    const std::string label = TileLabel(tile->TileTms);
    tile->loadState = Tile::LoadState::Failed;
    // Counted before the delay is computed, so the first failure waits the shortest time.
    ++tile->failedLoads;
    const double delay = RetryDelay(tile->failedLoads);
    Debug::LogError("tile " + label + ": " + why + "; retry in " + std::to_string(static_cast<int>(delay)) +
                    " s");
    Trace::Event("tile", "failed " + label);
    // Started on the tile, not the manager, so unloading the tile also ends its pending retry.
    tile->StartCoroutine(retryTileLoad(ObjectRef<TileManagerCore>(this), ObjectRef<Tile>(tile), delay));
}

// Data is set before the plug-ins run because factories read their layer from it. Plug-ins run in
// the order they were collected, and the tile becomes Built even if some of them failed.
void TileManagerCore::BuildTile(Tile* tile, std::shared_ptr<const JsonDocument> data) {
    tile->Data = std::move(data);
    const ObjectRef<Tile> ref(tile);
    for (auto& pluginRef : _plugins) {
        Plugins::Plugin* plugin = pluginRef.get();
        if (!plugin) continue;
        // One plug-in failing on this tile must not keep the others from building it.
        try {
            plugin->Create(tile);
        } catch (const std::exception& e) {
            Debug::LogError("tile " + TileLabel(tile->TileTms) + ": plug-in on \"" + plugin->name() +
                            "\" failed: " + e.what());
        } catch (...) {
            Debug::LogError("tile " + TileLabel(tile->TileTms) + ": plug-in on \"" + plugin->name() +
                            "\" failed");
        }
        // A plug-in may have destroyed the tile; stopping here avoids passing it to the next
        // plug-in or touching it below.
        if (!ref) return;
    }
    tile->loadState = Tile::LoadState::Built;
    Trace::Event("tile", "built " + TileLabel(tile->TileTms));
}

// The rectangle's y holds world z, which grows north, while tile y grows south, hence the flipped
// sign. With a rectangle from -50 to 50 on both axes, the point (60, -70) gives (1, 1): one tile
// east and one south. A point on an edge gives 0 for that axis.
TileManagerCore::Vector2d TileManagerCore::MovementVector(const Rect& centerCollider, Vector2 p) {
    const double dx = p.x < centerCollider.xMin() ? -1 : (p.x > centerCollider.xMax() ? 1 : 0);
    const double dy = p.y < centerCollider.yMin() ? 1 : (p.y > centerCollider.yMax() ? -1 : 0);
    return Vector2d(dx, dy);
}

void TileManagerCore::ShiftCentre(Vector2d tileDif, bool keepCentralized, Rect& centerCollider,
                                  GameObject* player) {
    CenterTms = CenterTms + tileDif;
    const float dx = static_cast<float>(tileDif.x);
    const float dy = static_cast<float>(tileDif.y);
    if (keepCentralized) {
        // The world moves against the step: one tile east shifts everything by -TileSize in x, and
        // one tile south by +TileSize in z. Tiles, player and camera get the same shift, so their
        // relative positions do not change.
        const Vector3 shift(-dx * TileSize, 0, dy * TileSize);
        for (auto& [key, ref] : Tiles)
            if (Tile* t = ref.get()) t->transform()->setPosition(t->transform()->position() + shift);
        if (player) player->transform()->setPosition(player->transform()->position() + shift);
        if (Camera* cam = Camera::main()) cam->transform()->setPosition(cam->transform()->position() + shift);
        // New tiles are placed relative to this centre, so it must move with the shifted ones to
        // keep both aligned. In the other mode existing tiles stay put and the reference centre
        // must stay too.
        CenterInMercator = GM::TileBounds(CenterTms, Zoom).Center();
    } else {
        // With a TileSize of 100, a step of (1, 1) moves the rectangle's x from -50 to 50 and its
        // y from -50 to -150.
        centerCollider.x += dx * TileSize;
        centerCollider.y -= dy * TileSize;
    }
}

void TileManagerCore::UnloadBeyond(Vector2d currentTms, int removeAfter) {
    std::vector<Vector2d> far;
    // Keys are gathered first because erasing inside this loop would invalidate its iterator. A
    // tile at exactly removeAfter stays. A corner of the square is 2 * Range away, so a smaller
    // limit would unload tiles LoadTiles has just made.
    for (auto& [key, ref] : Tiles)
        if (Extensions::ManhattanTo(key, currentTms) > removeAfter) far.push_back(key);
    // Sorting by x, then y makes the unload order independent of the container's own order.
    std::sort(far.begin(), far.end(),
              [](Vector2d a, Vector2d b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (const Vector2d& key : far) {
        if (Tile* t = Tiles[key].get()) Destroy(t->gameObject());
        Tiles.erase(key);
        Trace::Event("tile", "unload " + TileLabel(key));
    }
}

// Moves the centre at most one tile per axis per call, so a player who jumped farther is caught up
// with over later calls. Nothing happens while the player is inside the rectangle.
void TileManagerCore::FollowPlayer(GameObject* player, Rect& centerCollider, bool keepCentralized,
                                   int removeAfter) {
    if (!player) return;
    const Vector3 pos = player->transform()->position();
    const Vector2 p(pos.x, pos.z);
    if (centerCollider.Contains(p)) return;
    // The shift must come first: loading and unloading both work from the centre it updates.
    ShiftCentre(MovementVector(centerCollider, p), keepCentralized, centerCollider, player);
    LoadTiles(CenterTms, CenterInMercator);
    UnloadBeyond(CenterTms, removeAfter);
}

}  // namespace Kartovel::Models
