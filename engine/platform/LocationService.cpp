/*
 * Simulates a device's location service as a small state machine on the game clock, kept in one
 * file-wide state. There is no timer: calls such as status(), lastData() and Stop() first let a
 * pending start settle, so a transition shows at the first call after its time. The provider comes
 * from an explicit choice or, at the first Start() without one, from the settings; a recorded
 * track goes from file through parser into the same state. The position is worked out when asked
 * for, from the provider and the current time.
 */
#include "engine/platform/LocationService.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"

namespace {

enum class Provider { Fixed, Track, None };

struct State {
    bool configured = false;  // provider chosen (by a test or from the settings)
    Provider provider = Provider::Fixed;
    float fixedLat = 0, fixedLon = 0;
    std::vector<TrackPoint> track;
    std::optional<bool> enabled;     // unset: the setting
    std::optional<double> initTime;  // unset: the setting
    LocationServiceStatus status = LocationServiceStatus::Stopped;
    double startedAt = 0;
    // The moment the start was due, not the moment it was noticed; it stamps the fixes of the
    // fixed provider.
    double runningSince = 0;
    // Start() and Stop() leave it alone otherwise, so lastData() can still answer while the
    // service is stopped or starting again.
    LocationInfo last;
    int starts = 0;
};

State g;

double initSeconds() {
    return g.initTime ? *g.initTime : Settings::GetDouble("location.initSeconds");
}

// The flag makes this a one-time choice. The Use functions set it too, so a provider chosen before
// the first Start() keeps the settings from being read.
void configureFromSettings() {
    if (g.configured) return;
    g.configured = true;
    std::string p = Settings::Get("location.provider");
    if (p == "fixed") {
        g.provider = Provider::Fixed;
        g.fixedLat = Settings::GetFloat("location.latitude");
        g.fixedLon = Settings::GetFloat("location.longitude");
    } else if (p == "track") {
        // None stands until LoadTrack() succeeds, because that call changes the provider only on
        // success. Without this line a bad track would leave the initial Fixed provider in force,
        // reporting 0, 0.
        g.provider = Provider::None;
        std::string file = Settings::Get("location.track");
        if (file.empty())
            Debug::LogError("location provider \"track\" needs the setting location.track; no location");
        else if (!LocationService::LoadTrack(file))
            Debug::LogError("no usable location track; no location");
    } else {
        if (p != "none") Debug::LogError("unknown location provider \"" + p + "\"; no location");
        g.provider = Provider::None;
    }
}

// Initializing turns into running (or failed) once its time has passed on the game clock.
void advance() {
    if (g.status != LocationServiceStatus::Initializing) return;
    // The delay is read afresh on each call while initializing. Started at 10.0 with a delay of
    // 0.5, the service is due at 10.5; if the first query comes at 12.0 it still counts as running
    // since 10.5.
    double readyAt = g.startedAt + initSeconds();
    // The margin lets a clock that lands a rounding error short of the due time count as having
    // reached it.
    if (Time::timeAsDouble + 1e-6 < readyAt) return;
    // The user's switch is consulted only at this moment; turning it off later does not end a
    // running service.
    bool ok = g.provider != Provider::None && LocationService::isEnabledByUser();
    g.status = ok ? LocationServiceStatus::Running : LocationServiceStatus::Failed;
    g.runningSince = readyAt;
}

LocationInfo currentFix() {
    LocationInfo f;
    if (g.provider == Provider::Fixed) {
        f.latitude = g.fixedLat, f.longitude = g.fixedLon, f.timestamp = g.runningSince;
    } else if (g.provider == Provider::Track && !g.track.empty()) {
        const TrackPoint* p = &g.track.front();
        // Stops at the first point in the future, so the points must be in time order. With points
        // at 0, 5 and 9 and the clock at 7, the fix is the one at 5. Of several points with the
        // same time, the last wins.
        for (const auto& t : g.track) {
            if (t.time > Time::timeAsDouble + 1e-6) break;
            p = &t;
        }
        f.latitude = p->latitude, f.longitude = p->longitude, f.timestamp = p->time;
    }
    return f;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Accepts the text only if strtod used it up to the end and the result is finite, so "12x", "nan"
// and the empty string are refused.
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

}  // namespace

bool LocationService::isEnabledByUser() {
    return g.enabled ? *g.enabled : Settings::GetBool("location.enabled");
}

void LocationService::Start(float, float) {
    ++g.starts;
    configureFromSettings();
    // Settles an earlier start first, so that one which has failed by now can be tried again,
    // while a running or still pending one is left undisturbed by the return below.
    advance();
    if (g.status == LocationServiceStatus::Running || g.status == LocationServiceStatus::Initializing) return;
    g.status = LocationServiceStatus::Initializing;
    g.startedAt = Time::timeAsDouble;
    // With a delay of zero the service leaves Initializing within this same call.
    advance();
}

void LocationService::Stop() {
    // A start whose time has passed unnoticed must become running first, or the final fix would
    // not be kept below. Stopping before that time leaves the previous fix in place.
    advance();
    if (g.status == LocationServiceStatus::Running) g.last = currentFix();
    g.status = LocationServiceStatus::Stopped;
}

LocationServiceStatus LocationService::status() {
    advance();
    return g.status;
}

LocationInfo LocationService::lastData() {
    advance();
    if (g.status == LocationServiceStatus::Running) g.last = currentFix();
    return g.last;
}

const char* LocationService::StatusName(LocationServiceStatus s) {
    switch (s) {
        case LocationServiceStatus::Stopped:
            return "Stopped";
        case LocationServiceStatus::Initializing:
            return "Initializing";
        case LocationServiceStatus::Running:
            return "Running";
        case LocationServiceStatus::Failed:
            return "Failed";
    }
    return "?";
}

void LocationService::UseFixedPosition(float latitude, float longitude) {
    g.configured = true;
    g.provider = Provider::Fixed;
    g.fixedLat = latitude, g.fixedLon = longitude;
}

// An empty track counts as no provider. The points are taken in the order given, without the
// checks of ParseTrack(), so the caller must pass them sorted by time.
void LocationService::UseTrack(std::vector<TrackPoint> points) {
    g.configured = true;
    g.provider = points.empty() ? Provider::None : Provider::Track;
    g.track = std::move(points);
}

bool LocationService::ParseTrack(const std::string& text, std::vector<TrackPoint>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool first = true;
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(t);
        std::string f;
        while (std::getline(ss, f, ',')) fields.push_back(trim(f));
        // getline yields no field after a final comma. Adding the empty one makes "1,2," three
        // fields, refused for its empty longitude, and "1,2,3," four fields instead of a valid
        // point.
        if (!t.empty() && t.back() == ',') fields.push_back("");
        double v[3];
        bool numeric = fields.size() == 3 && number(fields[0], v[0]) && number(fields[1], v[1]) &&
                       number(fields[2], v[2]);
        // Only the first line that is neither blank nor a comment may be a header, and only if its
        // first field is no number: "time,lat,lon" passes, while "0,lat,lon" is an error.
        if (!numeric && first && fields.size() == 3 && !number(fields[0], v[0])) {
            first = false;  // a header line
            continue;
        }
        first = false;
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(n) + ": " + why;
            out.clear();
            return false;
        };
        if (!numeric) return bad("expected time,latitude,longitude");
        if (v[1] < -90 || v[1] > 90 || v[2] < -180 || v[2] > 180) return bad("position out of range");
        // Equal times are allowed; only a step back is refused, since the search in currentFix()
        // depends on the order.
        if (!out.empty() && v[0] < out.back().time) return bad("time goes backwards");
        out.push_back({v[0], static_cast<float>(v[1]), static_cast<float>(v[2])});
    }
    if (out.empty()) {
        error = "no track points";
        return false;
    }
    return true;
}

bool LocationService::LoadTrack(const std::filesystem::path& csv) {
    std::string text;
    FileResult r = Files::ReadText(csv, text);
    if (!r) {
        if (r.notFound) Debug::LogError("no location track file " + csv.string());
        return false;
    }
    // Parsing goes into a local list, so a failure leaves the track in use untouched.
    std::vector<TrackPoint> points;
    std::string error;
    if (!ParseTrack(text, points, error)) {
        Debug::LogError("location track " + csv.string() + ", " + error);
        return false;
    }
    UseTrack(std::move(points));
    return true;
}

void LocationService::UseNoProvider() {
    g.configured = true;
    g.provider = Provider::None;
    g.track.clear();
}

void LocationService::SetEnabledByUser(bool enabled) {
    g.enabled = enabled;
}

void LocationService::SetInitializingSeconds(double seconds) {
    g.initTime = seconds < 0 ? 0 : seconds;
}

int LocationService::StartCount() {
    return g.starts;
}

// Also drops the switch and delay overrides, so the next Start() goes by the settings again.
void LocationService::Reset() {
    g = State{};
}
