/*
 * Fills the tile cache from a packaged folder in one synchronous pass at start. Start resolves
 * both paths, makes sure the target folder exists, lists the source and copies whatever is
 * missing. A folder that cannot be created or listed ends the pass, whereas a file that cannot be
 * copied is logged and the loop goes on.
 */
#include "map/location/CopyData.h"

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"

void CopyData::Start() {
    Debug::Log("copydata: start ");
    // The ".." is resolved on the text alone, without asking the disk: "/a/files" with the default
    // targetPath becomes "/a/CachedTileData/16/".
    const std::filesystem::path target = (AppPaths::PersistentDataPath() / targetPath).lexically_normal();
    const std::filesystem::path source = AppPaths::StreamingAssetsPath() / "defaultZone(3)";
    targetPath = target.string();
    sourcePath = source.string();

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
        // Tested per file, not per folder, so a cache that holds only some of the tiles is still
        // topped up.
        if (Files::Exists(target / name)) {
            Debug::Log("copydata: exists dont overwrite");
            continue;
        }
        std::string error;
        if (Files::Copy(source / name, target / name, &error) == CopyResult::Failed)
            Debug::LogError("copydata: cannot copy " + name + ": " + error);
    }
}
