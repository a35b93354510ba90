#include "map/models/TileManagerKel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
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

namespace Kartovel::Models {

using Helpers::Extensions;
using Helpers::GM;
using Helpers::VectorD::RectD;
using Helpers::VectorD::Vector3d;

namespace {

const char* const kTilePath = "/tilezen/vector/v1/{0}/{1}/{2}/{3}.{4}?api_key={5}";

std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

std::string tileLabel(const Helpers::VectorD::Vector2d& tms) {
    return whole(tms.x) + "/" + whole(tms.y);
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

TileManagerKel::TileManagerKel()
    : _tileBase(Settings::Get("tile.baseUrl")),
      _tileUrl(_tileBase + kTilePath),
      _key(Settings::Get("tile.apiKey")) {}

void TileManagerKel::Start() {
    StartSteps();
}

void TileManagerKel::StartSteps() {
    CacheFolderPath =
        (AppPaths::PersistentDataPath() / Extensions::Format(RelativeCachePath, Zoom)).lexically_normal();
    if (!Files::IsDirectory(CacheFolderPath)) Files::CreateDirectories(CacheFolderPath);

    _removeAfter = std::max(_removeAfter, 2 * Range + 1);
    _centerCollider = Rect(-TileSize / 2, -TileSize / 2, TileSize, TileSize);
    if (!MapMaterial) MapMaterial = groundMaterial();
    InitFactories();
    InitLayers();

    CenterTms = GM::MetersToTile(GM::LatLonToMeters(Latitude, Longitude), Zoom);
    TileHost = GameObject::Create("Tiles", transform());
    Tiles.clear();
    const RectD centerBounds = GM::TileBounds(CenterTms, Zoom);
    CenterInMercator = centerBounds.Center();
    LoadTiles(CenterTms, CenterInMercator);

    const float scale = static_cast<float>(TileSize / centerBounds.Width());
    transform()->localScale = Vector3(scale, scale, scale);
    updateCheck_ = StartCoroutine(updateTiles());
}

void TileManagerKel::InitFactories() {
    _plugins.clear();
    for (Plugins::Plugin* p : GetComponentsInChildren<Plugins::Plugin>()) _plugins.emplace_back(p);
}

void TileManagerKel::InitLayers() {
    std::vector<std::string> tags;
    for (auto& ref : _plugins) {
        auto* factory = dynamic_cast<Factories::Factory*>(ref.get());
        if (!factory) continue;
        std::string tag = factory->XmlTag();
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
    }
    _tileLayers.clear();
    for (size_t i = 0; i < tags.size(); ++i) _tileLayers += (i ? "," : "") + tags[i];
}

void TileManagerKel::LoadTiles(Vector2d tms, Vector2d center) {
    for (int dx = -Range; dx <= Range; ++dx)
        for (int dy = -Range; dy <= Range; ++dy) {
            const Vector2d key(tms.x + dx, tms.y + dy);
            if (Tiles.count(key)) continue;
            StartCoroutine(CreateTile(key, center));
        }
}

Routine TileManagerKel::CreateTile(Vector2d tileTms, Vector2d centerInMercator) {
    // Counted before the test: refused attempts use up the budget too.
    ++BrainC::totalTiles;
    if (BrainC::totalTiles >= kTileBudget) {
        Trace::Event("tile",
                     "refused " + tileLabel(tileTms) + " budget " + std::to_string(BrainC::totalTiles));
        co_return;
    }
    const RectD rect = GM::TileBounds(tileTms, Zoom);
    GameObject* go = GameObject::Create("tile " + whole(tileTms.x) + "-" + whole(tileTms.y));
    Tile* tile = go->AddComponent<Tile>();
    tile->Zoom = Zoom;
    tile->TileTms = tileTms;
    tile->TileCenter = Vector3d(rect.Center().x, rect.Center().y, 0);
    tile->Material = MapMaterial;
    tile->Rect = GM::TileBounds(tileTms, Zoom);
    Tiles[tileTms] = tile;
    go->transform()->localPosition = Extensions::ToVector3(rect.Center() - centerInMercator);
    go->transform()->SetParent(TileHost ? TileHost->transform() : nullptr, false);
    Trace::Event("tile", "create " + tileLabel(tileTms));

    LoadTile(tileTms, tile);

    if (mapSpawnerObject) {
        GameObject* spawner = Instantiate(mapSpawnerObject, go->transform());
        if (spawner) spawner->transform()->localPosition = Vector3(0, 0, 0);
    }
    co_await NextFrame{};
}

std::string TileManagerKel::TileUrl(Vector2d tileTms) const {
    return _tileBase + Extensions::Format(kTilePath, "all", Zoom, static_cast<long long>(tileTms.x),
                                          static_cast<long long>(tileTms.y), _tileFormat,
                                          Url::encodeComponent(_key));
}

std::filesystem::path TileManagerKel::CacheFile(Vector2d tileTms) const {
    std::string layers = _tileLayers;
    std::replace(layers.begin(), layers.end(), ',', '_');
    return CacheFolderPath / (layers + "_" + whole(tileTms.x) + "_" + whole(tileTms.y));
}

void TileManagerKel::LoadTile(Vector2d tileTms, Tile* tile) {
    const std::filesystem::path file = CacheFile(tileTms);
    if (Files::Exists(file)) {
        std::string text;
        const FileResult read = Files::ReadText(file, text);
        if (!read) {
            Debug::LogError("tile " + tileLabel(tileTms) + ": cache file unreadable: " + read.error);
            return;
        }
        Trace::Event("tile", "cache " + tileLabel(tileTms));
        ConstructTile(std::move(text), tile);
        return;
    }

    Trace::Event("tile", "download " + tileLabel(tileTms));
    Http::Get(TileUrl(tileTms), [self = ObjectRef<TileManagerKel>(this), ref = ObjectRef<Tile>(tile), file,
                                 tileTms](const HttpResponse& reply) {
        BrainC::AddDownloadedBytes(reply.text.size());
        if (!reply.ok()) {
            // No retry: the tile stays empty until it is unloaded.
            Debug::LogError("tile " + tileLabel(tileTms) + ": download failed: " +
                            (reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error));
            Trace::Event("tile", "failed " + tileLabel(tileTms));
            return;
        }
        if (TileManagerKel* manager = self.get())
            manager->ConstructTile(reply.text, ref.get(), file);
        else  // the scene is gone; the reply still belongs in the cache
            TileManagerKel::ConstructTileFor(nullptr, nullptr, reply.text, file, tileTms);
    });
}

void TileManagerKel::ConstructTile(std::string text, Tile* tile, std::filesystem::path cacheTarget) {
    ConstructTileFor(this, tile, std::move(text), std::move(cacheTarget), tile ? tile->TileTms : Vector2d());
}

void TileManagerKel::ConstructTileFor(TileManagerKel* manager, Tile* tile, std::string text,
                                      std::filesystem::path cacheTarget, Vector2d tileTms) {
    // The cache gets the reply exactly as received, so keep the text apart from the one the parser
    // decodes in place.
    std::shared_ptr<const std::string> original;
    if (!cacheTarget.empty()) original = std::make_shared<const std::string>(text);
    WorkerPool::runOnWorker(
        [text = std::move(text)]() mutable { return JsonDocument::Parse(std::move(text)); },
        [self = ObjectRef<TileManagerKel>(manager), ref = ObjectRef<Tile>(tile), original,
         cacheTarget = std::move(cacheTarget), tileTms](std::shared_ptr<const JsonDocument> doc) {
            if (original) {
                // A reply that is not a JSON object is still built, but never cached: a cached file is
                // used for good.
                if (doc && doc->ok()) {
                    const FileResult written = Files::WriteText(cacheTarget, *original);
                    if (!written)
                        Debug::LogError("tile " + tileLabel(tileTms) +
                                        ": cache write failed: " + written.error);
                } else {
                    Debug::LogWarning("tile " + tileLabel(tileTms) + ": reply is not a JSON object (" +
                                      (doc ? doc->error() : std::string("no tree")) + "), not cached");
                }
            }
            Tile* t = ref.get();
            TileManagerKel* m = self.get();
            if (!t || !m || t->gameObject()->destroyPending()) return;
            m->BuildTile(t, std::move(doc));
        });
}

void TileManagerKel::BuildTile(Tile* tile, std::shared_ptr<const JsonDocument> data) {
    tile->Data = std::move(data);
    const ObjectRef<Tile> ref(tile);
    for (auto& pluginRef : _plugins) {
        Plugins::Plugin* plugin = pluginRef.get();
        if (!plugin) continue;
        // One plug-in failing on this tile must not keep the others from building it.
        try {
            plugin->Create(tile);
        } catch (const std::exception& e) {
            Debug::LogError("tile " + tileLabel(tile->TileTms) + ": plug-in on \"" + plugin->name() +
                            "\" failed: " + e.what());
        } catch (...) {
            Debug::LogError("tile " + tileLabel(tile->TileTms) + ": plug-in on \"" + plugin->name() +
                            "\" failed");
        }
        if (!ref) return;
    }
    Trace::Event("tile", "built " + tileLabel(tile->TileTms));
}

Routine TileManagerKel::updateTiles() {
    for (;;) {
        co_await WaitForSeconds(0.1);
        UpdateTiles();
    }
}

void TileManagerKel::UpdateTiles() {
    GameObject* player = _player.get();
    if (!player) {
        if (!warnedNoPlayer_) Debug::LogWarning("TileManagerKel: no player object, the map does not follow");
        warnedNoPlayer_ = true;
        return;
    }
    const Vector3 pos = player->transform()->position();
    const Vector2 p(pos.x, pos.z);
    if (_centerCollider.Contains(p)) return;
    Centralize(GetMovementVector(p));
    LoadTiles(CenterTms, CenterInMercator);
    UnloadTiles(CenterTms);
}

TileManagerKel::Vector2d TileManagerKel::GetMovementVector(Vector2 p) const {
    // Tile y grows southwards, world z northwards.
    const double dx = p.x < _centerCollider.xMin() ? -1 : (p.x > _centerCollider.xMax() ? 1 : 0);
    const double dy = p.y < _centerCollider.yMin() ? 1 : (p.y > _centerCollider.yMax() ? -1 : 0);
    return Vector2d(dx, dy);
}

void TileManagerKel::Centralize(Vector2d tileDif) {
    CenterTms = CenterTms + tileDif;
    const float dx = static_cast<float>(tileDif.x);
    const float dy = static_cast<float>(tileDif.y);
    if (_keepCentralized) {
        const Vector3 shift(-dx * TileSize, 0, dy * TileSize);
        for (auto& [key, ref] : Tiles)
            if (Tile* t = ref.get()) t->transform()->setPosition(t->transform()->position() + shift);
        if (GameObject* player = _player.get())
            player->transform()->setPosition(player->transform()->position() + shift);
        if (Camera* cam = Camera::main()) cam->transform()->setPosition(cam->transform()->position() + shift);
        CenterInMercator = GM::TileBounds(CenterTms, Zoom).Center();
    } else {
        _centerCollider.x += dx * TileSize;
        _centerCollider.y -= dy * TileSize;
    }
}

void TileManagerKel::UnloadTiles(Vector2d currentTms) {
    std::vector<Vector2d> far;
    for (auto& [key, ref] : Tiles)
        if (Extensions::ManhattanTo(key, currentTms) > _removeAfter) far.push_back(key);
    std::sort(far.begin(), far.end(),
              [](Vector2d a, Vector2d b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (const Vector2d& key : far) {
        if (Tile* t = Tiles[key].get()) Destroy(t->gameObject());
        Tiles.erase(key);
        Trace::Event("tile", "unload " + tileLabel(key));
    }
}

void TileManagerKel::newLocation() {
    StopCoroutine(updateCheck_);
    for (auto& [key, ref] : Tiles)
        if (Tile* t = ref.get()) Destroy(t->gameObject());
    Tiles.clear();
    if (GameObject* player = _player.get()) player->transform()->setPosition(Vector3(0, 0.5f, 0));
    StartSteps();
    if (BrainC* bridge = brainC.get()) bridge->InvokeRepeating("gpsLocationUpdate", 0, 1);
}

Vector3 TileManagerKel::GetWorldPositionFromCoordinates() {
    const Vector2d offset = GM::LatLonToMeters(Latitude, Longitude) - CenterInMercator;
    const Vector3d world =
        Extensions::ToVector3xz(offset) * (TileSize / GM::TileBounds(CenterTms, Zoom).Width());
    const Vector3 pos = static_cast<Vector3>(world);
    if (GameObject* player = _player.get()) player->transform()->setPosition(pos);
    return pos;
}

void TileManagerKel::playerLocation() {
    GetWorldPositionFromCoordinates();
}

Vector2 TileManagerKel::posInTile(float lat, float lng) {
    // Single precision throughout, at zoom 16 whatever Zoom says.
    const float phi = lat * 0.017453292f;
    const float tanPhi = static_cast<float>(std::tan(static_cast<double>(phi)));
    const float cosPhi = static_cast<float>(std::cos(static_cast<double>(phi)));
    const float b = static_cast<float>(std::log(static_cast<double>(tanPhi + 1.0f / cosPhi)));
    const float x = (lng + 180.0f) / 360.0f * 65536.0f;
    const float y = (b / -Mathf::PI + 1.0f) * 65536.0f * 0.5f;
    return Vector2(x - std::trunc(x), y - std::trunc(y));
}

}  // namespace Kartovel::Models
