/*
 * Holds named settings whose value may come from the command line, the environment, the settings
 * file or a built-in default. For each source an entry keeps the text as given and its checked
 * form; a reader takes the first checked form in that order, so a refused value lets the next
 * source through. Writers store the raw text and then run check, which fills or clears the checked
 * form. LoadFromArgs applies the arguments before it loads the file. All of it lives in one
 * registry behind a mutex; helpers ending in Locked leave the locking to their caller.
 */
#include "engine/platform/Settings.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;

namespace {

// The numbers are both array indexes and precedence: effective searches from 0 upward, so the
// lowest wins. LayerCount doubles as the mark for "no layer, the default applies".
enum Layer { CommandLine = 0, Environment = 1, File = 2, LayerCount = 3 };
const char* const kLayerNames[LayerCount] = {"command line", "environment", "file"};

// raw is the text as given, valid its normalized form, empty when there is no raw text or it was
// refused. The raw text is kept so that a later definition with another kind or range can judge it
// afresh.
struct Entry {
    SettingSpec spec;
    std::array<std::optional<std::string>, LayerCount> raw;
    std::array<std::optional<std::string>, LayerCount> valid;
};

struct Registry {
    std::recursive_mutex mutex;
    std::map<std::string, Entry> entries;
    // Keys in order of first definition, unlike the sorted map; Keys, Describe and the option
    // lookup go by it.
    std::vector<std::string> order;
    std::map<std::string, std::string> fileOnly;  // file keys no setting is defined for (yet)
    std::set<std::string> warnedUnknown;
    std::string error;
};

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The checked form of a value, or nullopt with the reason.
std::optional<std::string> normalize(const SettingSpec& spec, const std::string& rawValue, std::string& why) {
    // Spaces around a text may be meant, so Text keeps them; the other kinds are trimmed before
    // parsing.
    std::string v = spec.kind == SettingKind::Text ? rawValue : trim(rawValue);
    // Runs for each kind, so line breaks, tabs and NUL never get into a setting. The unsigned loop
    // variable lets UTF-8 bytes from 0x80 up pass.
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7f) {
            why = "holds a control character";
            return std::nullopt;
        }
    switch (spec.kind) {
        case SettingKind::Text:
            return v;
        case SettingKind::Int: {
            errno = 0;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // The end test refuses trailing characters such as in "12ab" or "12.0"; ERANGE catches
            // numbers too long for a long, and errno has to be zeroed first because strtol does
            // not clear it.
            if (v.empty() || *end != '\0' || errno == ERANGE) {
                why = "is not a whole number";
                return std::nullopt;
            }
            if (n < spec.min || n > spec.max) {
                why = "is out of range";
                return std::nullopt;
            }
            // Rewritten from the number, so "+5" and "007" are stored as "5" and "7".
            return std::to_string(n);
        }
        case SettingKind::Number: {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // isfinite refuses "nan" and "inf", which strtod parses, and also "1e999", which
            // overflows to infinity. NaN has to stop here, since both range comparisons below are
            // false for it.
            if (v.empty() || *end != '\0' || !std::isfinite(d)) {
                why = "is not a number";
                return std::nullopt;
            }
            if (d < spec.min || d > spec.max) {
                why = "is out of range";
                return std::nullopt;
            }
            // Returns the trimmed text rather than a reprint of d, so no digits are lost: "1e3"
            // stays "1e3".
            return v;
        }
        case SettingKind::Bool: {
            // Case does not matter and the result has just two spellings: "YES" and "1" both
            // become "true".
            std::string l = lower(v);
            if (l == "true" || l == "yes" || l == "on" || l == "1") return std::string("true");
            if (l == "false" || l == "no" || l == "off" || l == "0") return std::string("false");
            why = "is not true or false";
            return std::nullopt;
        }
        case SettingKind::WebAddress: {
            if (!Application::IsWebAddress(v)) {
                why = "is not an http or https address";
                return std::nullopt;
            }
            // Slashes at the end are dropped, however many, so a path can be joined with a single
            // one. The hostStart + 1 bound keeps at least one character after "://".
            size_t hostStart = v.find("://") + 3;
            while (v.size() > hostStart + 1 && v.back() == '/') v.pop_back();
            return v;
        }
    }
    why = "has an unknown kind";
    return std::nullopt;
}

// Has to follow each change of raw or spec, or valid would go on describing the old value. The old
// form is cleared first, so a refused value leaves this layer empty and the next one applies.
void check(Entry& e, int layer) {
    e.valid[layer].reset();
    if (!e.raw[layer]) return;
    std::string why;
    e.valid[layer] = normalize(e.spec, *e.raw[layer], why);
    if (!e.valid[layer]) {
        std::string text = "setting " + e.spec.key + ": refused the value from the " + kLayerNames[layer];
        if (layer == Environment) text += " (" + e.spec.envName + ")";
        // A refused secret is logged without its text; the key, source and reason still appear.
        if (!e.spec.secret) text += " \"" + *e.raw[layer] + "\"";
        Debug::LogError(text + ": it " + why);
    }
}

void readEnvironment(Entry& e) {
    e.raw[Environment].reset();
    if (!e.spec.envName.empty())
        if (const char* v = std::getenv(e.spec.envName.c_str()); v && *v) e.raw[Environment] = v;
    check(e, Environment);
}

// Needs r.mutex held, except while the registry is being built, when no other thread can reach it.
// Defining a key again replaces its spec but keeps its values and its place in the order.
void defineLocked(Registry& r, const SettingSpec& spec) {
    std::string why;
    // A bad default is logged, but the setting is defined all the same; effective then returns
    // that default as written.
    if (!spec.defaultValue.empty() || spec.kind != SettingKind::Text)
        if (!normalize(spec, spec.defaultValue, why))
            Debug::LogError("setting " + spec.key + ": its built-in default " + why);
    auto it = r.entries.find(spec.key);
    if (it == r.entries.end()) {
        it = r.entries.emplace(spec.key, Entry{}).first;
        r.order.push_back(spec.key);
    }
    Entry& e = it->second;
    e.spec = spec;
    // The file may have been loaded before this setting was defined. Its value waits in fileOnly
    // and moves over here, so Describe no longer lists the key as unknown.
    if (auto f = r.fileOnly.find(spec.key); f != r.fileOnly.end()) {
        e.raw[File] = f->second;
        r.fileOnly.erase(f);
    }
    // The spec may be new, so each layer is judged again, and the environment is read under the
    // new variable name.
    check(e, CommandLine);
    readEnvironment(e);
    check(e, File);
}

// Without bounds the range is minus to plus infinity, which lets every finite number through.
SettingSpec spec(const std::string& key, const std::string& def, const std::string& env,
                 SettingKind kind = SettingKind::Text, double min = -INFINITY, double max = INFINITY,
                 bool secret = false) {
    SettingSpec s;
    s.key = key;
    s.defaultValue = def;
    s.envName = env;
    s.kind = kind;
    s.min = min;
    s.max = max;
    s.secret = secret;
    return s;
}

// The order of these calls is the order in which Describe prints the settings and option names are
// matched.
void defineBuiltins(Registry& r) {
    const SettingKind web = SettingKind::WebAddress;
    // The maker's scripts: two different hosts each, plain HTTP unless an https address is set.
    defineLocked(r, spec("server.checkPrimary", "http://check.example.com", "FENWISP_CHECK_PRIMARY", web));
    defineLocked(r,
                 spec("server.checkBackup", "http://check-backup.example.net", "FENWISP_CHECK_BACKUP", web));
    defineLocked(r, spec("server.scoresPrimary", "http://scores.example.com", "FENWISP_SCORES_PRIMARY", web));
    defineLocked(
        r, spec("server.scoresBackup", "http://scores-backup.example.net", "FENWISP_SCORES_BACKUP", web));
    defineLocked(r, spec("tile.baseUrl", "https://tiles.example.com", "FENWISP_TILE_BASE_URL", web));
    defineLocked(r, spec("tile.apiKey", "Hp3Zw_Lk0Tn9Rq2Vx5Mb7J", "FENWISP_TILE_API_KEY", SettingKind::Text,
                         -INFINITY, INFINITY, true));
    defineLocked(r, spec("legacyTile.baseUrl", "https://legacy-tiles.example.com",
                         "FENWISP_LEGACY_TILE_BASE_URL", web));
    defineLocked(r, spec("legacyTile.apiKey", "legacy-Vd4Gx9N", "FENWISP_LEGACY_TILE_API_KEY",
                         SettingKind::Text, -INFINITY, INFINITY, true));
    defineLocked(r, spec("search.baseUrl", "https://search.example.com", "FENWISP_SEARCH_BASE_URL", web));
    defineLocked(r, spec("link.website", "https://www.example.com/fenwisp", "FENWISP_LINK_WEBSITE", web));
    defineLocked(r,
                 spec("link.facebook", "https://social.example.com/fenwisp", "FENWISP_LINK_FACEBOOK", web));
    defineLocked(
        r, spec("link.twitter", "https://microblog.example.com/fenwisp-maker", "FENWISP_LINK_TWITTER", web));
    defineLocked(r, spec("link.youtube", "https://video.example.com/fenwisp", "FENWISP_LINK_YOUTUBE", web));
    defineLocked(r, spec("link.fanArt", "https://fanart.example.org/fenwisp", "FENWISP_LINK_FAN_ART", web));
    defineLocked(
        r, spec("link.templateMaker", "https://templates.example.org", "FENWISP_LINK_TEMPLATE_MAKER", web));
    // New York City Hall: inside the packaged tile block around tile 19295/24640 at zoom 16.
    defineLocked(
        r, spec("start.latitude", "40.7127", "FENWISP_START_LATITUDE", SettingKind::Number, -85.05, 85.05));
    defineLocked(
        r, spec("start.longitude", "-74.0059", "FENWISP_START_LONGITUDE", SettingKind::Number, -180, 180));
    defineLocked(
        r, spec("http.connectTimeout", "15", "FENWISP_HTTP_CONNECT_TIMEOUT", SettingKind::Number, 0, 3600));
    defineLocked(
        r, spec("http.totalTimeout", "120", "FENWISP_HTTP_TOTAL_TIMEOUT", SettingKind::Number, 0, 86400));
    // Reply size limits by request kind (bytes): generous for tiles, small for the maker's scripts,
    // which speak plain HTTP by default, so that no one on the path can exhaust memory with a reply.
    const SettingKind whole = SettingKind::Int;
    // The defaults come to 64 MiB in general, 32 MiB for tiles, 64 KiB for checks and 1 MiB each
    // for scores and search; each limit can be set from 1 KiB to 1 GiB.
    defineLocked(
        r, spec("http.maxReplyBytes", "67108864", "FENWISP_HTTP_MAX_REPLY_BYTES", whole, 1024, 1 << 30));
    defineLocked(r, spec("http.maxTileReplyBytes", "33554432", "FENWISP_HTTP_MAX_TILE_REPLY_BYTES", whole,
                         1024, 1 << 30));
    defineLocked(r, spec("http.maxCheckReplyBytes", "65536", "FENWISP_HTTP_MAX_CHECK_REPLY_BYTES", whole,
                         1024, 1 << 30));
    defineLocked(r, spec("http.maxScoresReplyBytes", "1048576", "FENWISP_HTTP_MAX_SCORES_REPLY_BYTES", whole,
                         1024, 1 << 30));
    defineLocked(r, spec("http.maxSearchReplyBytes", "1048576", "FENWISP_HTTP_MAX_SEARCH_REPLY_BYTES", whole,
                         1024, 1 << 30));
    defineLocked(r, spec("android.sdkLevel", "30", "FENWISP_ANDROID_SDK_LEVEL", SettingKind::Int, 1, 1000));
    defineLocked(r, spec("device.model", "Desktop", "FENWISP_DEVICE_MODEL"));
    // As a Text setting this is checked for control characters only, so whoever reads it must
    // handle a name it does not know.
    defineLocked(r, spec("location.provider", "fixed", "FENWISP_LOCATION_PROVIDER"));
    defineLocked(
        r, spec("location.latitude", "40.7127", "FENWISP_LOCATION_LATITUDE", SettingKind::Number, -90, 90));
    defineLocked(r, spec("location.longitude", "-74.0059", "FENWISP_LOCATION_LONGITUDE", SettingKind::Number,
                         -180, 180));
    defineLocked(r, spec("location.track", "", "FENWISP_LOCATION_TRACK"));
    defineLocked(
        r, spec("location.initSeconds", "0.5", "FENWISP_LOCATION_INIT_SECONDS", SettingKind::Number, 0, 600));
    defineLocked(r, spec("location.enabled", "true", "FENWISP_LOCATION_ENABLED", SettingKind::Bool));
    defineLocked(r, spec("gyro.provider", "simulated", "FENWISP_GYRO_PROVIDER"));
    defineLocked(r, spec("camera.provider", "simulated", "FENWISP_CAMERA_PROVIDER"));
    defineLocked(r, spec("camera.width", "640", "FENWISP_CAMERA_WIDTH", SettingKind::Int, 16, 4096));
    defineLocked(r, spec("camera.height", "480", "FENWISP_CAMERA_HEIGHT", SettingKind::Int, 16, 4096));
    defineLocked(r, spec("camera.rotation", "0", "FENWISP_CAMERA_ROTATION", SettingKind::Int, 0, 270));
    defineLocked(r, spec("camera.mirrored", "false", "FENWISP_CAMERA_MIRRORED", SettingKind::Bool));
    defineLocked(
        r, spec("camera.startSeconds", "0.3", "FENWISP_CAMERA_START_SECONDS", SettingKind::Number, 0, 60));
    defineLocked(r, spec("data.path", "", "FENWISP_DATA_DIR"));
    defineLocked(r, spec("assets.path", "", "FENWISP_ASSETS_DIR"));
}

Registry& registry() {
    // The first call builds the registry, and threads that arrive meanwhile wait for the static to
    // be ready. It is never deleted, so code that runs during program exit can still read
    // settings.
    static Registry* r = [] {
        auto* reg = new Registry;
        defineBuiltins(*reg);
        return reg;
    }();
    return *r;
}

Entry* findLocked(Registry& r, const std::string& key) {
    auto it = r.entries.find(key);
    if (it != r.entries.end()) return &it->second;
    // insert reports whether the key is new, so an unknown name is logged once, not on each read,
    // until Reset clears the set.
    if (r.warnedUnknown.insert(key).second) Debug::LogError("no setting named \"" + key + "\"");
    return nullptr;
}

// With a refused environment value "abc" and "20" in the file, a number setting yields "20" and
// layer File.
std::string effective(const Entry& e, int* layerOut = nullptr) {
    for (int l = 0; l < LayerCount; ++l)
        if (e.valid[l]) {
            if (layerOut) *layerOut = l;
            return *e.valid[l];
        }
    if (layerOut) *layerOut = LayerCount;
    std::string why;
    // The default passes through the same normalization as given values, so a reader sees one form
    // whatever the source, for example "true" for a default of "on".
    auto d = normalize(e.spec, e.spec.defaultValue, why);
    return d ? *d : e.spec.defaultValue;
}

}  // namespace

void Settings::Define(const std::string& key, const std::string& defaultValue, const std::string& envName,
                      bool secret) {
    SettingSpec s;
    s.key = key;
    s.defaultValue = defaultValue;
    s.envName = envName;
    s.secret = secret;
    Define(s);
}

void Settings::Define(const SettingSpec& s) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    defineLocked(r, s);
}

bool Settings::IsDefined(const std::string& key) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    return r.entries.count(key) > 0;
}

std::string Settings::Get(const std::string& key) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    Entry* e = findLocked(r, key);
    // Returned as a copy, since the entry may change once the lock is gone. An unknown key reads
    // as "".
    return e ? effective(*e) : std::string();
}

int Settings::GetInt(const std::string& key) {
    std::string v = Get(key);
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0') {
        // Get has already logged an unknown key, so this message is kept for settings that exist
        // but hold other text, such as "0.5" read as an int.
        if (IsDefined(key)) Debug::LogError("setting " + key + " is not a whole number");
        return 0;
    }
    return static_cast<int>(n);
}

double Settings::GetDouble(const std::string& key) {
    std::string v = Get(key);
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // A text setting may read "nan" or "inf"; no caller wants those as a number.
    if (v.empty() || *end != '\0' || !std::isfinite(d)) {
        if (IsDefined(key)) Debug::LogError("setting " + key + " is not a number");
        return 0;
    }
    return d;
}

float Settings::GetFloat(const std::string& key) {
    std::string v = Get(key);
    char* end = nullptr;
    // Parsed straight to float: a value such as 1e39 is finite as a double but infinite here, and
    // so reads as 0 with a log line.
    float f = std::strtof(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !std::isfinite(f)) {
        if (IsDefined(key)) Debug::LogError("setting " + key + " is not a number");
        return 0;
    }
    return f;
}

bool Settings::GetBool(const std::string& key) {
    // Bool settings arrive as "true" or "false" already; the other spellings matter when a Text
    // setting is read as a bool. Anything unrecognized is false, without a log line.
    std::string v = lower(trim(Get(key)));
    return v == "true" || v == "yes" || v == "on" || v == "1";
}

std::string Settings::SourceOf(const std::string& key) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    Entry* e = findLocked(r, key);
    if (!e) return "";
    int layer = 0;
    effective(*e, &layer);
    return layer < LayerCount ? kLayerNames[layer] : "default";
}

// Writes the command-line layer, so an accepted value outranks environment and file. Error() is
// changed on failure only; after a success it may still hold an older message.
bool Settings::Set(const std::string& key, const std::string& value) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    auto it = r.entries.find(key);
    if (it == r.entries.end()) {
        r.error = "no setting named \"" + key + "\"";
        Debug::LogError(r.error);
        return false;
    }
    Entry& e = it->second;
    // Both forms are saved because check clears valid before it judges the new text.
    auto previousRaw = e.raw[CommandLine];
    auto previousValid = e.valid[CommandLine];
    e.raw[CommandLine] = value;
    check(e, CommandLine);
    if (!e.valid[CommandLine]) {  // a refused value changes nothing
        e.raw[CommandLine] = previousRaw;
        e.valid[CommandLine] = previousValid;
        r.error = "bad value for the setting " + key;
        return false;
    }
    return true;
}

bool Settings::SetFromAssignment(const std::string& assignment) {
    // The first "=" splits, so the value may itself contain "=". The key is trimmed here; the
    // value is passed on whole, and normalize trims it unless the setting is Text.
    size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        registry().error = "a setting needs KEY=VALUE";
        Debug::LogError(registry().error);
        return false;
    }
    return Set(trim(assignment.substr(0, eq)), assignment.substr(eq + 1));
}

// "http.maxTileReplyBytes" becomes "http-max-tile-reply-bytes". Dot and underscore both turn into
// a dash, so two keys can share an option name; the lookup then takes the one defined first.
std::string Settings::OptionName(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '.' || c == '_') {
            out += '-';
        } else if (std::isupper(static_cast<unsigned char>(c))) {
            out += '-';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// The key a "--name=value" option names, or "" when it is not a setting option.
std::string keyOfOption(Registry& r, const std::string& arg, std::string& value) {
    // Needs r.mutex held, as it walks r.order. value is written only on a match.
    if (arg.rfind("--", 0) != 0) return "";
    size_t eq = arg.find('=');
    if (eq == std::string::npos) return "";
    // The name starts after the two dashes, so its length is eq - 2: in "--gyro-provider=x" eq is
    // 15 and 13 characters are taken.
    std::string name = arg.substr(2, eq - 2);
    for (auto& k : r.order)
        if (Settings::OptionName(k) == name) {
            value = arg.substr(eq + 1);
            return k;
        }
    return "";
}
}  // namespace

bool Settings::IsSettingOption(const std::string& arg) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    std::string value;
    // Recognizes the forms that carry their value after "=". A bare "--set" or "--data", whose
    // value is the next argument, gives false here although LoadFromArgs accepts it.
    return arg.rfind("--set=", 0) == 0 || arg.rfind("--data=", 0) == 0 || !keyOfOption(r, arg, value).empty();
}

// A bad argument does not stop the loop: the rest is still applied, and the first failure is the
// one reported. When a setting is given twice, the later valid value stands. Arguments that name
// no setting are passed over.
bool Settings::LoadFromArgs(int argc, char** argv) {
    Registry& r = registry();
    bool ok = true;
    std::string firstError;
    auto fail = [&](const std::string& text) {
        if (ok) firstError = text;
        ok = false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i] ? argv[i] : "";
        std::string value;
        std::string key;
        {
            std::lock_guard<std::recursive_mutex> lock(r.mutex);
            key = keyOfOption(r, a, value);
        }
        if (a == "--set" || a == "--data") {
            if (i + 1 >= argc) {
                fail(a + " needs a value");
                continue;
            }
            // Advancing i here consumes the value, so the loop does not read it as an option of
            // its own.
            std::string v = argv[++i];
            if (a == "--data" && v.empty())
                fail("--data needs a folder");
            else if (a == "--set" ? !SetFromAssignment(v) : !Set("data.path", v))
                fail(Error());
        } else if (a.rfind("--set=", 0) == 0) {
            if (!SetFromAssignment(a.substr(6))) fail(Error());
        } else if (a.rfind("--data=", 0) == 0) {
            // An empty folder would silently mean the default one.
            if (a.size() == 7)
                fail("--data needs a folder");
            else if (!Set("data.path", a.substr(7)))
                fail(Error());
        } else if (!key.empty()) {
            if (!Set(key, value)) fail(Error());
        }
    }
    // Loaded last because an argument may just have set data.path, the folder the file lives in.
    // Precedence does not suffer, as the file has its own layer. Its result is left out of the
    // return value; problems in it are only logged.
    LoadDefaultFile();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Set writes this string for each failure, so it is put back to the first one, or cleared when
    // all arguments were good.
    r.error = ok ? "" : firstError;
    return ok;
}

fs::path Settings::DefaultFile() {
    return AppPaths::PersistentDataPath() / "settings.ini";
}

bool Settings::LoadDefaultFile() {
    return LoadFile(DefaultFile());
}

bool Settings::LoadFile(const fs::path& file) {
    std::string text;
    // A settings file is a few lines; a huge one is a mistake, not something to hold in memory.
    FileResult read = Files::ReadText(file, text, 1 << 20);
    // A missing file is normal and counts as empty; one that cannot be read, or is over the 1 MiB
    // limit, makes the result false.
    const bool readable = read.ok || read.notFound;
    // LoadFileText stands first in the && so that it runs even for an unreadable file and clears
    // the values of the file loaded before.
    return LoadFileText(read.ok ? text : std::string(), file.string()) && readable;
}

// Replaces the whole file layer. Lines are first gathered without the lock, then applied together
// under it. A bad line makes the result false, but the good ones still take effect.
bool Settings::LoadFileText(const std::string& text, const std::string& fileName) {
    bool ok = true;
    std::map<std::string, std::string> values;
    {
        std::istringstream in(text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string t = trim(line);
            // Only a "#" at the start of a line opens a comment; in "a = b # c" the value is "b #
            // c".
            if (t.empty() || t[0] == '#') continue;
            size_t eq = t.find('=');
            if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
                Debug::LogError(fileName + ":" + std::to_string(number) + ": not a \"key = value\" line");
                ok = false;
                continue;
            }
            std::string key = trim(t.substr(0, eq));
            std::string value = trim(t.substr(eq + 1));
            // One pair of quotes is removed after trimming, so a quoted Text value can keep its
            // outer spaces. A single quote character alone is left as it is.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (key == "data.path") {
                // The file lives in that folder; moving the folder from inside it would be circular.
                Debug::LogError(
                    fileName + ":" + std::to_string(number) +
                    ": data.path cannot be set in the settings file (use --data or FENWISP_DATA_DIR)");
                ok = false;
                continue;
            }
            // When a key stands on several lines, the last one wins.
            values[key] = value;
        }
    }
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Values of the previous file go first, so a key that was removed from the file falls back to
    // its default.
    r.fileOnly.clear();
    for (auto& [key, entry] : r.entries) entry.raw[File].reset();
    for (auto& [key, value] : values) {
        auto it = r.entries.find(key);
        if (it == r.entries.end()) {
            Debug::LogWarning(fileName + ": \"" + key + "\" is not a known setting");
            // Kept for a later Define of this key. An unknown key gives a warning but does not
            // make the load fail.
            r.fileOnly[key] = value;
        } else {
            it->second.raw[File] = value;
        }
    }
    // Goes over all entries, not just those in the file: check also clears the valid form of
    // settings whose raw value was dropped above.
    for (auto& [key, entry] : r.entries) {
        check(entry, File);
        if (entry.raw[File] && !entry.valid[File]) ok = false;
    }
    return ok;
}

std::string Settings::Describe() {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    std::string out =
        "# effective settings (command line > environment > settings file > built-in default)\n";
    for (auto& key : r.order) {
        const Entry& e = r.entries.at(key);
        int layer = 0;
        std::string value = effective(e, &layer);
        // A secret shows only whether it is empty; the fixed number of asterisks does not give
        // away its length.
        if (e.spec.secret) value = value.empty() ? "(empty)" : "********";
        // An untouched setting prints as "gyro.provider = simulated  # default; env
        // FENWISP_GYRO_PROVIDER; --gyro-provider".
        out += key + " = " + value + "  # " + (layer < LayerCount ? kLayerNames[layer] : "default");
        if (!e.spec.envName.empty()) out += "; env " + e.spec.envName;
        out += "; --" + OptionName(key) + "\n";
    }
    for (auto& [key, value] : r.fileOnly)
        out += "# " + key + ": in the settings file but not a known setting\n";
    return out;
}

std::vector<std::string> Settings::Keys() {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    return r.order;
}

const std::string& Settings::Error() {
    // This is the live string, which the next failure or LoadFromArgs overwrites; copy it to keep
    // a message.
    return registry().error;
}

// Definitions stay, including those added through Define; only given values go. The environment is
// read again rather than cleared, so its variables still apply afterwards.
void Settings::Reset() {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.fileOnly.clear();
    r.error.clear();
    r.warnedUnknown.clear();
    for (auto& [key, e] : r.entries) {
        e.raw[CommandLine].reset();
        e.raw[File].reset();
        e.valid[CommandLine].reset();
        e.valid[File].reset();
        readEnvironment(e);
    }
}

void Settings::ReloadEnvironment() {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Picks up variables changed since they were last read. The other layers stay as they are, so
    // a command-line value still hides the new one.
    for (auto& [key, e] : r.entries) readEnvironment(e);
}
