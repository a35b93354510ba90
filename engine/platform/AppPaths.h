#pragma once
// The app's folders.
//   Persistent data (saved game, settings file, device id): the override set here, else the setting
//   "data.path" (--data, FENWISP_DATA_DIR), else $XDG_DATA_HOME/fenwisp/data (~/.local/share/...).
//   The tile cache lives in "../CachedTileData" beside it, so the default keeps both inside one
//   "fenwisp" folder of the user's data folder.
//   Packaged assets: the override, else the setting "assets.path" (FENWISP_ASSETS_DIR), else the
//   source tree's assets folder.
// Both are returned as absolute paths; neither is created here.
#include <filesystem>

class AppPaths {
  public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path StreamingAssetsPath();

    // An empty path removes the override.
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    static void SetStreamingAssetsPath(const std::filesystem::path& dir);

    static std::filesystem::path DefaultPersistentDataPath();
    static std::filesystem::path DefaultStreamingAssetsPath();

    // Drops both overrides (tests).
    static void Reset();
};
