/*
 * Seeds the tile cache with a coroutine that reads the packaged tiles one after another and writes
 * each under its cache name. BlockTiles fixes which tiles belong to the block, FileNameFor gives
 * the name to read and CacheNameFor the name to write. The marker file is the only record of
 * success, so copyBlock checks it first and writes it last. Every way out of the coroutine sets
 * finished.
 */
#include "map/location/CopyMapData.h"

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "map/models/TileManagerKel.h"

std::string CopyMapData::FileNameFor(int x, int y) {
    return std::string(kPackagedPrefix) + "_" + std::to_string(x) + "_" + std::to_string(y);
}

std::string CopyMapData::CacheNameFor(int x, int y) const {
    const Kartovel::Models::TileManagerKel* tiles = tileManager.get();
    if (!tiles) return FileNameFor(x, y);
    return Kartovel::Models::TileManagerCore::CacheFileName(tiles->PluginLayers(),
                                                            Kartovel::Helpers::VectorD::Vector2d(x, y));
}

std::filesystem::path CopyMapData::CacheFolder() const {
    if (const Kartovel::Models::TileManagerKel* tiles = tileManager.get()) return tiles->CacheFolder();
    return Kartovel::Models::TileManagerCore::CacheFolderFor(
        Kartovel::Models::TileManagerKel::kRelativeCachePath, kZoom);
}

std::string CopyMapData::MarkerFileName() const {
    return CacheNameFor(x0 + 1, y0 + 2);
}

// The inner loops give 9 tiles and the ring 16, 25 in all with none twice. With the default corner
// the list opens with (19294, 24639), then the marker (19294, 24640).
std::vector<std::pair<int, int>> CopyMapData::BlockTiles() const {
    std::vector<std::pair<int, int>> tiles;
    for (int x = x0 + 1; x <= x0 + 3; ++x)
        for (int y = y0 + 1; y <= y0 + 3; ++y) tiles.emplace_back(x, y);
    for (int x = x0; x <= x0 + 4; ++x)
        for (int y = y0; y <= y0 + 4; ++y) {
            // True for the 3 x 3 middle that is already listed, which leaves the border of the 5 x
            // 5 square.
            const bool inner = x > x0 && x < x0 + 4 && y > y0 && y < y0 + 4;
            if (!inner) tiles.emplace_back(x, y);
        }
    return tiles;
}

std::vector<std::string> CopyMapData::BlockFileNames() const {
    std::vector<std::string> names;
    for (auto [x, y] : BlockTiles()) names.push_back(FileNameFor(x, y));
    return names;
}

void CopyMapData::Start() {
    StartCoroutine(copyBlock());
}

Routine CopyMapData::copyBlock() {
    const Kartovel::Models::TileManagerKel* tiles = tileManager.get();
    if (tiles && tiles->Zoom != kZoom) {
        Debug::Log("tile seed: the map asks for zoom " + std::to_string(tiles->Zoom) +
                   ", the block is zoom " + std::to_string(kZoom) + ": nothing to seed");
        finished = true;
        co_return;
    }
    const std::filesystem::path dest = CacheFolder();
    if (!Files::IsDirectory(dest)) Files::CreateDirectories(dest);
    std::string source =
        streamingAssetsPath.empty() ? AppPaths::StreamingAssetsPath().string() : streamingAssetsPath;
    // The slash is added only when missing, so a base with or without one gives the same address
    // ending in "16/".
    if (!source.empty() && source.back() != '/') source += '/';
    source += std::to_string(kZoom) + "/";

    // A plain folder is seeded by CopyData; only packed assets need the reads below.
    if (Files::Exists(dest / MarkerFileName()) || source.find("://") == std::string::npos) {
        co_await WaitForSeconds(0.1);
        finished = true;
        co_return;
    }

    // This has to stay the same tile as in MarkerFileName, or the check above would look for a
    // file that does not stand for a finished block.
    const std::pair<int, int> marker(x0 + 1, y0 + 2);
    std::vector<std::pair<int, int>> order;
    for (auto tile : BlockTiles())
        if (tile != marker) order.push_back(tile);
    order.push_back(marker);

    // A failed read or write clears this but the loop goes on, so the remaining tiles are still
    // stored. The next start reads the whole block again, because only the marker is looked up,
    // not the single files.
    bool complete = true;
    for (auto [x, y] : order) {
        // Leave the block unmarked so the next start tries again.
        if (std::make_pair(x, y) == marker && !complete) break;
        const std::string name = FileNameFor(x, y);
        HttpRequest read = Http::Get(source + name, nullptr,
                                     static_cast<size_t>(Settings::GetInt("http.maxTileReplyBytes")));
        co_await read;
        if (!read.ok()) {
            Debug::LogError("tile seed: cannot read " + name + ": " + read.error());
            complete = false;
            continue;
        }
        if (!Files::WriteText(dest / CacheNameFor(x, y), read.text())) complete = false;
    }
    co_await WaitForSeconds(0.1);
    finished = true;
}
