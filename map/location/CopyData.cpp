/*
 * Runs once, synchronously, when the component starts. The tile manager, if set, is asked three
 * things: whether its zoom matches, which folder to fill and which name prefix to use. After that
 * the code is a plain loop over the packaged folder's listing, and a file that fails does not stop
 * the ones behind it.
 */
#include "map/location/CopyData.h"

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "map/location/CopyMapData.h"
#include "map/models/TileManagerKel.h"

void CopyData::Start() {
    Debug::Log("copydata: start ");
    const Kartovel::Models::TileManagerKel* tiles = tileManager.get();
    if (tiles && tiles->Zoom != CopyMapData::kZoom) {
        Debug::Log("copydata: the map is not at the block's zoom, do nothing");
        return;
    }
    const std::filesystem::path target =
        tiles ? tiles->CacheFolder() : (AppPaths::PersistentDataPath() / targetPath).lexically_normal();
    // A packaged tile is named after the package's layers; the cache names it after the map's.
    const std::string packaged = std::string(CopyMapData::kPackagedPrefix) + "_";
    // With a manager, "buildings_roads_landuse_water_19294_24640" is stored as SeedFilePrefix()
    // followed by "_19294_24640".
    const std::string cached = tiles ? tiles->SeedFilePrefix() + "_" : packaged;
    const std::filesystem::path source = AppPaths::StreamingAssetsPath() / "defaultZone(3)";
    targetPath = target.string();
    sourcePath = source.string();

    // An existing folder only skips its creation; the loop below still runs and fills the gaps.
    if (Files::IsDirectory(target)) {
        Debug::Log("copydata: path exists, do nothing");
    } else {
        Debug::Log("copydata: create directory path");
        if (!Files::CreateDirectories(target)) return;
    }

    Debug::Log("copydata: get contents ready");
    const auto names = Files::List(source);
    if (!names) return;
    for (const std::string& name : *names) {
        Debug::Log("copydata: for each");
        fileName = name;
        // Searching backwards from position 0 can match only at the beginning, so files without
        // the packaged prefix keep their names.
        const std::string as = name.rfind(packaged, 0) == 0 ? cached + name.substr(packaged.size()) : name;
        if (Files::Exists(target / as)) {
            Debug::Log("copydata: exists dont overwrite");
            continue;
        }
        std::string error;
        if (Files::Copy(source / name, target / as, &error) == CopyResult::Failed)
            Debug::LogError("copydata: cannot copy " + name + ": " + error);
    }
}
