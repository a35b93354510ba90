#pragma once
// The device location service on the game clock. A provider is plugged in:
//   fixed: one position;
//   track: a recorded track (CSV lines "time,latitude,longitude", time in game seconds as Time::time
//          counts them); the fix is the last point at or before the current time (the first point
//          before the track begins);
//   none:  no location hardware; the service fails.
// Start() puts the service into Initializing for a configurable time (setting
// "location.initSeconds", default 0.5 s of game time), then Running, or Failed with no provider or
// with location switched off by the user. Unless a test chooses a provider, the settings choose it
// at the first Start(): "location.provider" (fixed, track, none), "location.latitude",
// "location.longitude", "location.track", "location.enabled".
#include <filesystem>
#include <string>
#include <vector>

enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

struct LocationInfo {
    float latitude = 0;
    float longitude = 0;
    double timestamp = 0;  // game time of the fix
};

struct TrackPoint {
    double time = 0;
    float latitude = 0;
    float longitude = 0;
};

class LocationService {
  public:
    static bool isEnabledByUser();
    static void Start(float desiredAccuracyInMeters = 10, float updateDistanceInMeters = 10);
    static void Stop();
    static LocationServiceStatus status();
    // The latest fix while running; after a stop the last fix taken; zeros before any.
    static LocationInfo lastData();
    static const char* StatusName(LocationServiceStatus s);

    // Providers (each replaces the settings' choice until Reset).
    static void UseFixedPosition(float latitude, float longitude);
    static void UseTrack(std::vector<TrackPoint> points);
    // Reads a CSV track and uses it; false (and a log line naming the line) when it is unusable, in
    // which case the provider is left as it was.
    static bool LoadTrack(const std::filesystem::path& csv);
    static bool ParseTrack(const std::string& text, std::vector<TrackPoint>& out, std::string& error);
    static void UseNoProvider();

    static void SetEnabledByUser(bool enabled);
    static void SetInitializingSeconds(double seconds);
    static int StartCount();  // Start() calls since Reset (tests)

    static void Reset();
};
