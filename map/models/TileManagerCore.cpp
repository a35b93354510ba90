/*
 * Keeps a square of tiles filled around a centre tile and hands each parsed reply to the plug-ins.
 * BuildSquare collects the plug-ins, then their layer names, then starts CreateTile for the
 * square's keys; replies come back through ConstructTile. Parsing runs on a worker and BuildTile
 * follows on the main thread, so tile and manager are held through ObjectRef in between.
 * FollowPlayer shifts the centre before it loads or unloads.
 */
#include "map/models/TileManagerCore.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Trace.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Url.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Camera.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/location/BrainC.h"
#include "map/models/Factory.h"

namespace Kartovel::Models {

using Helpers::Extensions;
using Helpers::GM;
using Helpers::VectorD::RectD;
using Helpers::VectorD::Vector3d;

namespace {

// The cast drops the fraction: 19300.0 becomes "19300", where std::to_string on the double would
// give "19300.000000".
std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

std::shared_ptr<Material> groundMaterial() {
    // Built on first use and shared by every manager without a material of its own, so a change to
    // it shows on all their tiles.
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

    // Tiles are placed in mercator metres under this object, and its scale turns them into world
    // units: with TileSize 100, a tile 500 metres wide would get 0.2.
    const float scale = static_cast<float>(TileSize / centerBounds.Width());
    transform()->localScale = Vector3(scale, scale, scale);
}

void TileManagerCore::InitFactories() {
    _plugins.clear();
    for (Plugins::Plugin* p : GetComponentsInChildren<Plugins::Plugin>()) _plugins.emplace_back(p);
}

void TileManagerCore::InitLayers() {
    std::vector<std::string> tags;
    for (auto& ref : _plugins) {
        auto* factory = dynamic_cast<Factories::Factory*>(ref.get());
        if (!factory) continue;
        std::string tag = factory->XmlTag();
        // Factories drawing the same layer share one entry: tags roads, water, roads give
        // "roads,water". The order follows the plug-in list and so also decides the cache file
        // name.
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
    }
    _tileLayers.clear();
    for (size_t i = 0; i < tags.size(); ++i) _tileLayers += (i ? "," : "") + tags[i];
}

void TileManagerCore::LoadTiles(Vector2d tms, Vector2d center) {
    for (int dx = -Range; dx <= Range; ++dx)
        for (int dy = -Range; dy <= Range; ++dy) {
            const Vector2d key(tms.x + dx, tms.y + dy);
            // The key alone decides, so a tile whose download failed is not asked for again while
            // its entry stays in Tiles. Range 3 covers 49 keys; after one step east from a full
            // square only the 7 of the new column are missing.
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
    Tiles[tileTms] = tile;
    // This is a local offset from the centre point; SetParent with false keeps it local, so the
    // host's position and scale apply to it.
    go->transform()->localPosition = Extensions::ToVector3(rect.Center() - centerInMercator);
    go->transform()->SetParent(TileHost ? TileHost->transform() : nullptr, false);
    Trace::Event("tile", "create " + TileLabel(tileTms));
    return tile;
}

std::string TileManagerCore::FormatTileUrl(const std::string& base, const std::string& pattern,
                                           const std::string& layers, Vector2d tileTms,
                                           const std::string& format, const std::string& key) const {
    return base + Extensions::Format(pattern, layers, Zoom, static_cast<long long>(tileTms.x),
                                     static_cast<long long>(tileTms.y), format, Url::encodeComponent(key));
}

std::filesystem::path TileManagerCore::CacheFileIn(const std::filesystem::path& folder,
                                                   Vector2d tileTms) const {
    // Layers "roads,water" and tile 19300/24630 give the file name "roads_water_19300_24630".
    std::string layers = _tileLayers;
    std::replace(layers.begin(), layers.end(), ',', '_');
    return folder / (layers + "_" + whole(tileTms.x) + "_" + whole(tileTms.y));
}

void TileManagerCore::LoadCachedTile(Vector2d tileTms, Tile* tile, const std::filesystem::path& cacheFile,
                                     const std::string& url) {
    if (Files::Exists(cacheFile)) {
        std::string text;
        const FileResult read = Files::ReadText(cacheFile, text);
        // A file that exists but cannot be read ends the load without a download, so the tile
        // stays empty.
        if (!read) {
            Debug::LogError("tile " + TileLabel(tileTms) + ": cache file unreadable: " + read.error);
            return;
        }
        Trace::Event("tile", "cache " + TileLabel(tileTms));
        ConstructTile(std::move(text), tile);
        return;
    }

    Trace::Event("tile", "download " + TileLabel(tileTms));
    // The reply can arrive after the scene is gone, so the callback holds testable references and
    // its own copies of the path and tile number.
    Http::Get(url, [self = ObjectRef<TileManagerCore>(this), ref = ObjectRef<Tile>(tile), file = cacheFile,
                    tileTms](const HttpResponse& reply) {
        BrainC::AddDownloadedBytes(reply.text.size());
        if (!reply.ok()) {
            // No retry: the tile stays empty until it is unloaded.
            Debug::LogError("tile " + TileLabel(tileTms) + ": download failed: " +
                            (reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error));
            Trace::Event("tile", "failed " + TileLabel(tileTms));
            return;
        }
        if (TileManagerCore* manager = self.get())
            manager->ConstructTile(reply.text, ref.get(), file);
        else  // the scene is gone; the reply still belongs in the cache
            TileManagerCore::ConstructTileFor(nullptr, nullptr, reply.text, file, tileTms);
    });
}

void TileManagerCore::ConstructTile(std::string text, Tile* tile, std::filesystem::path cacheTarget) {
    ConstructTileFor(this, tile, std::move(text), std::move(cacheTarget), tile ? tile->TileTms : Vector2d());
}

void TileManagerCore::ConstructTileFor(TileManagerCore* manager, Tile* tile, std::string text,
                                       std::filesystem::path cacheTarget, Vector2d tileTms) {
    // The cache gets the reply exactly as received, so keep the text apart from the one the parser
    // decodes in place.
    std::shared_ptr<const std::string> original;
    // The copy has to be taken before text is moved into the parse job. Without a cache target it
    // stays null, which later skips the caching step.
    if (!cacheTarget.empty()) original = std::make_shared<const std::string>(text);
    WorkerPool::runOnWorker(
        [text = std::move(text)]() mutable { return JsonDocument::Parse(std::move(text)); },
        [self = ObjectRef<TileManagerCore>(manager), ref = ObjectRef<Tile>(tile), original,
         cacheTarget = std::move(cacheTarget), tileTms](std::shared_ptr<const JsonDocument> doc) {
            if (original) {
                // A reply that is not a JSON object is still built, but never cached: a cached file is
                // used for good.
                if (doc && doc->ok()) {
                    const FileResult written = Files::WriteText(cacheTarget, *original);
                    if (!written)
                        Debug::LogError("tile " + TileLabel(tileTms) +
                                        ": cache write failed: " + written.error);
                } else {
                    Debug::LogWarning("tile " + TileLabel(tileTms) + ": reply is not a JSON object (" +
                                      (doc ? doc->error() : std::string("no tree")) + "), not cached");
                }
            }
            // Looked up after the cache write, so a reply for a lost tile is still saved.
            // destroyPending covers a tile marked for destruction whose reference still resolves.
            Tile* t = ref.get();
            TileManagerCore* m = self.get();
            if (!t || !m || t->gameObject()->destroyPending()) return;
            m->BuildTile(t, std::move(doc));
        });
}

void TileManagerCore::BuildTile(Tile* tile, std::shared_ptr<const JsonDocument> data) {
    tile->Data = std::move(data);
    // Lets the check after each plug-in stop the loop if that plug-in destroyed the tile.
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
        if (!ref) return;
    }
    Trace::Event("tile", "built " + TileLabel(tile->TileTms));
}

TileManagerCore::Vector2d TileManagerCore::MovementVector(const Rect& centerCollider, Vector2 p) {
    // Each axis moves by at most one tile. A point past the right and lower edges gives (1, 1),
    // east and south, since a smaller z means a larger tile y.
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
        // The world slides back by the step: one tile east with TileSize 100 gives (-100, 0, 0),
        // one tile south (0, 0, 100). Tiles, player and camera take the same shift, so they keep
        // their places relative to each other.
        const Vector3 shift(-dx * TileSize, 0, dy * TileSize);
        for (auto& [key, ref] : Tiles)
            if (Tile* t = ref.get()) t->transform()->setPosition(t->transform()->position() + shift);
        if (player) player->transform()->setPosition(player->transform()->position() + shift);
        if (Camera* cam = Camera::main()) cam->transform()->setPosition(cam->transform()->position() + shift);
        // New tiles must be placed from the new centre to line up with the shifted ones.
        CenterInMercator = GM::TileBounds(CenterTms, Zoom).Center();
    } else {
        // Here the world stays and the rectangle moves instead. CenterInMercator is left alone
        // because the existing tiles have not moved.
        centerCollider.x += dx * TileSize;
        centerCollider.y -= dy * TileSize;
    }
}

void TileManagerCore::UnloadBeyond(Vector2d currentTms, int removeAfter) {
    // Erasing inside a loop over Tiles would invalidate its iterator, so keys are gathered first.
    // Corners of the square lie 2 * Range away, 6 for Range 3, so a smaller removeAfter also drops
    // tiles inside it.
    std::vector<Vector2d> far;
    for (auto& [key, ref] : Tiles)
        if (Extensions::ManhattanTo(key, currentTms) > removeAfter) far.push_back(key);
    // An unordered_map has no fixed order; sorting makes unloading run by x, then y.
    std::sort(far.begin(), far.end(),
              [](Vector2d a, Vector2d b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (const Vector2d& key : far) {
        // The entry goes even when its tile is already destroyed, which lets LoadTiles create that
        // key again.
        if (Tile* t = Tiles[key].get()) Destroy(t->gameObject());
        Tiles.erase(key);
        Trace::Event("tile", "unload " + TileLabel(key));
    }
}

void TileManagerCore::FollowPlayer(GameObject* player, Rect& centerCollider, bool keepCentralized,
                                   int removeAfter) {
    if (!player) return;
    const Vector3 pos = player->transform()->position();
    const Vector2 p(pos.x, pos.z);
    if (centerCollider.Contains(p)) return;
    // One call moves the centre by at most one tile per axis, so a player further out is caught up
    // over later calls. The shift must come first: LoadTiles and UnloadBeyond both work from the
    // new CenterTms.
    ShiftCentre(MovementVector(centerCollider, p), keepCentralized, centerCollider, player);
    LoadTiles(CenterTms, CenterInMercator);
    UnloadBeyond(CenterTms, removeAfter);
}

}  // namespace Kartovel::Models
