/*
 * Works out the persistent data and asset folders on each request, so a changed setting or
 * environment shows at the next call. An override held here wins, then the setting, then a default
 * built from the environment or the source folder. The mutex guards just the two overrides and is
 * released before Settings is asked.
 */
#include "engine/platform/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

#ifndef FENWISP_SOURCE_DIR
#define FENWISP_SOURCE_DIR "."
#endif

namespace {
std::mutex g_mutex;
// Empty means no override, here and in g_assets.
fs::path g_data;
fs::path g_assets;

fs::path absoluteOf(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    // If the current folder cannot be read, the path comes back as given.
    return ec ? p : a.lexically_normal();
}

fs::path homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    // The user database serves when HOME is unset or relative; an empty result means neither gave
    // an absolute path.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return {};
}
}  // namespace

fs::path AppPaths::DefaultPersistentDataPath() {
    fs::path base;
    // Relative XDG values are invalid by that convention and ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
        base = x;
    } else if (fs::path home = homeFolder(); !home.empty()) {
        base = home / ".local" / "share";
    } else {
        static bool warned = false;
        if (!warned) Debug::LogWarning("no home folder: keeping the game's data under the current folder");
        warned = true;
        base = ".";
    }
    return absoluteOf(base / "fenwisp" / "data");
}

fs::path AppPaths::DefaultStreamingAssetsPath() {
    return absoluteOf(fs::path(FENWISP_SOURCE_DIR) / "assets");
}

fs::path AppPaths::PersistentDataPath() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_data.empty()) return g_data;
    }
    std::string s = Settings::Get("data.path");
    return s.empty() ? DefaultPersistentDataPath() : absoluteOf(s);
}

fs::path AppPaths::StreamingAssetsPath() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_assets.empty()) return g_assets;
    }
    std::string s = Settings::Get("assets.path");
    return s.empty() ? DefaultStreamingAssetsPath() : absoluteOf(s);
}

void AppPaths::SetPersistentDataPath(const fs::path& dir) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Made absolute now, so a later change of the current folder does not move the override; a
    // relative setting is resolved at each call instead.
    g_data = dir.empty() ? fs::path() : absoluteOf(dir);
}

void AppPaths::SetStreamingAssetsPath(const fs::path& dir) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_assets = dir.empty() ? fs::path() : absoluteOf(dir);
}

void AppPaths::Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_data.clear();
    g_assets.clear();
}
