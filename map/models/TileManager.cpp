/*
 * Loads tiles straight over HTTP with no cache: CreateTile makes the tile object, LoadTile
 * requests its text, and the reply goes to ConstructTile for parsing and building. Start draws the
 * square once.
 */
#include "map/models/TileManager.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"

namespace Kartovel::Models {

namespace {
const char* const kTilePath = "/legacy/vector/v1/{0}/{1}/{2}/{3}.{4}?api_key={5}";
}  // namespace

// _tileUrl is built from _tileBase, so _tileBase must stay declared before it: members are
// initialised in declaration order, whatever the order here.
TileManager::TileManager()
    : _tileBase(::Settings::Get("legacyTile.baseUrl")),
      _tileUrl(_tileBase + kTilePath),
      _key(::Settings::Get("legacyTile.apiKey")) {}

void TileManager::Start() {
    BuildSquare();
}

Routine TileManager::CreateTile(Vector2d tileTms, Vector2d centerInMercator) {
    Tile* tile = MakeTile(tileTms, centerInMercator);
    LoadTile(tileTms, tile);
    co_await NextFrame{};
}

std::string TileManager::TileUrl(Vector2d tileTms) const {
    return FormatTileUrl(_tileBase, kTilePath, _tileLayers, tileTms, _tileFormat, _key);
}

void TileManager::LoadTile(Vector2d tileTms, Tile* tile) {
    const std::string url = TileUrl(tileTms);
    // The callback captures this masked form too, so its error log does not show the key.
    const std::string shown = Url::masked(url);
    Debug::Log(shown);
    Trace::Event("tile", "download " + TileLabel(tileTms));
    Http::Get(
        url,
        [self = ObjectRef<TileManager>(this), ref = ObjectRef<Tile>(tile), shown,
         tileTms](const HttpResponse& reply) {
            if (!reply.ok()) {
                Debug::LogError("Error fetching -> " + shown);
                Trace::Event("tile", "failed " + TileLabel(tileTms));
                return;
            }
            // The reply can arrive after the manager or the tile is gone, so both are looked up
            // again; a missing tile is passed on as null.
            if (TileManager* manager = self.get()) manager->ConstructTile(reply.text, ref.get());
        },
        static_cast<size_t>(Settings::GetInt("http.maxTileReplyBytes")));
}

}  // namespace Kartovel::Models
