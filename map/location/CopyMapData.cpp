/*
 * Copies the packaged tile block into the cache over HTTP-style reads, one file after another in a
 * coroutine. The marker file acts as the commit record: its presence makes later starts skip the
 * work, so it may only be written once all the other files are stored. BlockFileNames and
 * MarkerFileName both derive from x0 and y0 and therefore move together when the block changes.
 */
#include "map/location/CopyMapData.h"

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"

// The same name is used for reading from the package and for writing to the cache.
std::string CopyMapData::FileNameFor(int x, int y) {
    return "buildings_roads_landuse_water_" + std::to_string(x) + "_" + std::to_string(y);
}

std::filesystem::path CopyMapData::CacheFolder() {
    // CopyData's default target and CachedDynamicTileManager's path at Zoom 16 spell the same
    // folder; change them together, or seeded tiles will not be found.
    return (AppPaths::PersistentDataPath() / "../CachedTileData/16/").lexically_normal();
}

std::string CopyMapData::MarkerFileName() const {
    return FileNameFor(x0 + 1, y0 + 2);
}

std::vector<std::string> CopyMapData::BlockFileNames() const {
    std::vector<std::string> names;
    for (int x = x0 + 1; x <= x0 + 3; ++x)
        for (int y = y0 + 1; y <= y0 + 3; ++y) names.push_back(FileNameFor(x, y));
    for (int x = x0; x <= x0 + 4; ++x)
        for (int y = y0; y <= y0 + 4; ++y) {
            // Picks out the 9 tiles already listed by the first loops, so this pass adds the 16 of
            // the ring and the list has 25 names without duplicates.
            const bool inner = x > x0 && x < x0 + 4 && y > y0 && y < y0 + 4;
            if (!inner) names.push_back(FileNameFor(x, y));
        }
    return names;
}

void CopyMapData::Start() {
    StartCoroutine(copyBlock());
}

Routine CopyMapData::copyBlock() {
    const std::filesystem::path dest = CacheFolder();
    if (!Files::IsDirectory(dest)) Files::CreateDirectories(dest);
    std::string source =
        streamingAssetsPath.empty() ? AppPaths::StreamingAssetsPath().string() : streamingAssetsPath;
    // The file names are appended as plain text, so the separator has to be there: "assets"
    // becomes "assets/16/".
    if (!source.empty() && source.back() != '/') source += '/';
    source += "16/";

    // A plain folder is seeded by CopyData; only packed assets need the reads below.
    if (Files::Exists(dest / MarkerFileName()) || source.find("://") == std::string::npos) {
        co_await WaitForSeconds(0.1);
        finished = true;
        co_return;
    }

    const std::string marker = MarkerFileName();
    std::vector<std::string> names;
    // In block order the marker comes second, so it is taken out here and put back at the end.
    for (std::string& name : BlockFileNames())
        if (name != marker) names.push_back(std::move(name));
    names.push_back(marker);

    bool complete = true;
    // A repeated run reads the whole block again, including files that an earlier attempt stored.
    for (const std::string& name : names) {
        if (name == marker && !complete) break;  // leave the block unmarked so the next start tries again
        HttpRequest read = Http::Get(source + name);
        co_await read;
        if (!read.ok()) {
            Debug::LogError("tile seed: cannot read " + name + ": " + read.error());
            complete = false;
            // One failed read does not stop the others: the remaining tiles still reach the cache,
            // and only the marker is held back.
            continue;
        }
        if (!Files::WriteText(dest / name, read.text())) complete = false;
    }
    co_await WaitForSeconds(0.1);
    finished = true;
}
