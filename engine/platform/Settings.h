#pragma once
// Deployment settings: a registry of named text values with four layers, the first that holds a
// valid value wins:
//   1. the command line (--set key=value, or --<key-name>=value, e.g. --tile-api-key=...) and Set();
//   2. the environment (each setting's own variable, e.g. FENWISP_TILE_API_KEY), read when the setting
//      is defined and at Reset()/ReloadEnvironment();
//   3. the settings file (settings.ini in the persistent-data folder: "key = value" lines, lines
//      starting with "#" are comments; a "#" later in a line is part of the value);
//   4. the built-in default.
// Every value is checked against its setting's kind when it enters a layer; a bad one is refused with
// a log line and the next layer decides. Secret values (API keys) are never logged or described.
//
// Built-in settings (key: default):
//   server.checkPrimary, server.checkBackup: the check script hosts (http or https, no path)
//   server.scoresPrimary, server.scoresBackup: the score script hosts
//   tile.baseUrl, tile.apiKey (secret): the vector-tile service
//   legacyTile.baseUrl, legacyTile.apiKey (secret): the older tile service
//   search.baseUrl: the place-autocomplete service
//   link.website, link.facebook, link.twitter, link.youtube, link.fanArt, link.templateMaker
//   start.latitude, start.longitude: the map's start point (degrees)
//   http.connectTimeout, http.totalTimeout: seconds (15, 120; 0: no limit)
//   http.maxReplyBytes (any request), http.maxTileReplyBytes, http.maxCheckReplyBytes,
//   http.maxScoresReplyBytes, http.maxSearchReplyBytes: the largest reply of each request kind
//   android.sdkLevel, device.model
//   location.provider ("fixed", "track" or "none"), location.latitude, location.longitude (the fixed
//   position), location.track (CSV file of time,latitude,longitude), location.initSeconds,
//   location.enabled (the user's location switch)
//   gyro.provider ("simulated" or "none", see Gyroscope.h)
//   camera.provider ("simulated" or "none"), camera.width, camera.height, camera.rotation (0, 90, 180
//   or 270), camera.mirrored, camera.startSeconds: the simulated device camera (see DeviceCamera.h)
//   data.path, assets.path: folder overrides (see AppPaths); "--data DIR" sets data.path
// Thread-safe.
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

enum class SettingKind {
    Text,
    Int,         // whole number within [min, max]
    Number,      // real number within [min, max]
    Bool,        // true/false, yes/no, on/off, 1/0
    WebAddress,  // http:// or https:// with a host; a trailing "/" is dropped
};

struct SettingSpec {
    std::string key;
    std::string defaultValue;
    std::string envName;  // empty: no environment variable
    bool secret = false;
    SettingKind kind = SettingKind::Text;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

class Settings {
  public:
    // Defines (or redefines) a setting; the values already given on the command line or in the file
    // are kept and checked again.
    static void Define(const std::string& key, const std::string& defaultValue,
                       const std::string& envName = "", bool secret = false);
    static void Define(const SettingSpec& spec);
    static bool IsDefined(const std::string& key);

    // The effective value; "" (and a log line) for an undefined key.
    static std::string Get(const std::string& key);
    static int GetInt(const std::string& key);
    static double GetDouble(const std::string& key);
    static float GetFloat(const std::string& key);
    static bool GetBool(const std::string& key);
    // Where the effective value comes from: "command line", "environment", "file" or "default".
    static std::string SourceOf(const std::string& key);

    // Sets a command-line value; false (and a log line) when the key is unknown or the value is bad.
    static bool Set(const std::string& key, const std::string& value);
    // "key=value", as given to --set.
    static bool SetFromAssignment(const std::string& assignment);

    // Reads the setting options of a command line (other arguments are left alone), then the settings
    // file of the persistent-data folder (when there is one). False when a setting option was wrong;
    // Error() tells why. Options: --set KEY=VALUE, --set=KEY=VALUE, --data DIR, --data=DIR and
    // --<key-name>=VALUE for every defined setting, where the key name is the key with "." and capitals
    // turned into "-" (tile.apiKey -> --tile-api-key).
    static bool LoadFromArgs(int argc, char** argv);
    // True when the argument is one LoadFromArgs takes by itself (not counting --set/--data and their
    // separate values), so the app's own parser can skip it.
    static bool IsSettingOption(const std::string& arg);
    static std::string OptionName(const std::string& key);

    // Replaces the file layer with the given file. A missing file is not an error (the layer becomes
    // empty); an unreadable one, or lines that are wrong, are logged and give false.
    static bool LoadFile(const std::filesystem::path& file);
    // The same from the file's text (fileName names it in log lines).
    static bool LoadFileText(const std::string& text, const std::string& fileName);
    static bool LoadDefaultFile();  // settings.ini in the persistent-data folder
    static std::filesystem::path DefaultFile();

    // Every setting, one "key = value  # source" line each, secrets masked.
    static std::string Describe();
    static std::vector<std::string> Keys();
    static const std::string& Error();

    // Forgets command-line and file values and reads the environment again (tests).
    static void Reset();
    static void ReloadEnvironment();
};
