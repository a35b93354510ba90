/*
 * Runs one square of tiles from start to teardown by stringing together the steps inherited from
 * the core manager. StartSteps prepares the cache folder and the centre rectangle, builds the
 * square and starts a coroutine that repeats the player check; newLocation takes this down and
 * goes through the same steps again. Each new tile passes the budget test, then goes to the shared
 * loader with its cache path and address. These paths share the inherited coordinates, the centre
 * and the tile map.
 */
#include "map/models/TileManagerKel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/location/BrainC.h"

namespace Kartovel::Models {

using Helpers::Extensions;
using Helpers::GM;
using Helpers::VectorD::Vector3d;

namespace {
const char* const kTilePath = "/tilezen/vector/v1/{0}/{1}/{2}/{3}.{4}?api_key={5}";
}  // namespace

// Members are initialised in declaration order, whatever the order here, so _tileBase must stay
// declared before _tileUrl, which is built from it.
TileManagerKel::TileManagerKel()
    : _tileBase(Settings::Get("tile.baseUrl")),
      _tileUrl(_tileBase + kTilePath),
      _key(Settings::Get("tile.apiKey")) {}

void TileManagerKel::Start() {
    StartSteps();
}

void TileManagerKel::StartSteps() {
    // Set before BuildSquare, because the tiles created there derive their cache file paths from
    // it.
    CacheFolderPath = CacheFolder();
    if (!Files::IsDirectory(CacheFolderPath)) Files::CreateDirectories(CacheFolderPath);
    Files::RemoveStaleTemporaries(CacheFolderPath);

    // A corner of the square lies 2 * Range from the centre in Manhattan distance. With Range 3
    // the limit is at least 7, so corners at distance 6 survive an unload around the centre.
    _removeAfter = std::max(_removeAfter, 2 * Range + 1);
    _centerCollider = Rect(-TileSize / 2, -TileSize / 2, TileSize, TileSize);
    BuildSquare();
    updateCheck_ = StartCoroutine(updateTiles());
}

// With the counter at 0, 59 counted attempts pass and the 60th is refused. A refusal returns
// before MakeTile, so no tile is registered under the key.
Routine TileManagerKel::CreateTile(Vector2d tileTms, Vector2d centerInMercator) {
    // Counted before the test: refused attempts use up the budget too.
    if (countsTowardBudget && ++BrainC::totalTiles >= kTileBudget) {
        Trace::Event("tile",
                     "refused " + TileLabel(tileTms) + " budget " + std::to_string(BrainC::totalTiles));
        co_return;
    }
    Tile* tile = MakeTile(tileTms, centerInMercator);
    LoadTile(tileTms, tile);

    if (mapSpawnerObject) {
        GameObject* spawner = Instantiate(mapSpawnerObject, tile->transform());
        if (spawner) spawner->transform()->localPosition = Vector3(0, 0, 0);
    }
    co_await NextFrame{};
}

std::string TileManagerKel::TileUrl(Vector2d tileTms) const {
    // Every layer of the service, whatever the plug-ins draw.
    return FormatTileUrl(_tileBase, kTilePath, "all", tileTms, _tileFormat, _key);
}

std::filesystem::path TileManagerKel::CacheFile(Vector2d tileTms) const {
    return CacheFileIn(CacheFolderPath, tileTms);
}

std::filesystem::path TileManagerKel::CacheFolder() const {
    return CacheFolderFor(RelativeCachePath, Zoom);
}

std::string TileManagerKel::SeedFilePrefix() const {
    return CacheFilePrefix(PluginLayers());
}

void TileManagerKel::LoadTile(Vector2d tileTms, Tile* tile) {
    LoadCachedTile(tileTms, tile, CacheFile(tileTms), TileUrl(tileTms));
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
    FollowPlayer(player, _centerCollider, _keepCentralized, _removeAfter);
}

TileManagerKel::Vector2d TileManagerKel::GetMovementVector(Vector2 p) const {
    return MovementVector(_centerCollider, p);
}

void TileManagerKel::Centralize(Vector2d tileDif) {
    ShiftCentre(tileDif, _keepCentralized, _centerCollider, _player.get());
}

void TileManagerKel::UnloadTiles(Vector2d currentTms) {
    UnloadBeyond(currentTms, _removeAfter);
}

void TileManagerKel::newLocation() {
    // Stopped first because StartSteps starts a new check; otherwise two would run side by side.
    StopCoroutine(updateCheck_);
    for (auto& [key, ref] : Tiles)
        if (Tile* t = ref.get()) Destroy(t->gameObject());
    // Keys still in the map would count as tiles already present, and the rebuild would skip them.
    Tiles.clear();
    // StartSteps puts the centre rectangle back around the origin, so the player has to stand
    // there too.
    if (GameObject* player = _player.get()) player->transform()->setPosition(Vector3(0, 0.5f, 0));
    StartSteps();
    if (BrainC* bridge = brainC.get()) bridge->InvokeRepeating("gpsLocationUpdate", 0, 1);
}

Vector3 TileManagerKel::GetWorldPositionFromCoordinates() {
    // Offset in Mercator metres from the point at the world origin, scaled by world units per
    // metre: half a tile width to the east becomes 50 units when TileSize is 100.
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
    // Longitude -74.0059 gives about 19295.64, so the point lies 0.64 of the way across its tile
    // from the west edge. From 32768 upwards a float moves in steps of 1/256, which limits how
    // fine the fraction can be.
    const float x = (lng + 180.0f) / 360.0f * 65536.0f;
    const float y = (b / -Mathf::PI + 1.0f) * 65536.0f * 0.5f;
    return Vector2(x - std::trunc(x), y - std::trunc(y));
}

}  // namespace Kartovel::Models
