#pragma once
// The map's link to the device location and the holder of the tile budget.
//
// The controller talks to it only by named messages with one int: "gpsLocation" (0 stop, 1 follow,
// 2 one fix, rebuild the map around it, then follow; a larger s follows every s seconds),
// "resetTileAmount", "setBloom", "setSSAO", "setDOF" (1 on, anything else off). Every second it sends
// `brain` "BrainCbytes" (downloaded tile bytes) and then "TotalTiles" (the tile budget count).
//
// A location run that cannot get a fix tells `brain` "locationFailed" with a LocationFailure reason;
// nobody needs to receive it. On devices above Android SDK level 30 the location messages do nothing.
// Each "gpsLocation" starts a new run that supersedes every older one: a run still waiting for the
// service ends when it wakes up, and a rebuild asked for by a superseded run is done by the next run
// that gets a fix. A fix is held to the map's latitude range before it reaches the tile manager.
//
// The budget counts tile creation attempts since the last reset; it is process-wide, so it carries
// over scene loads. The tile manager adds to it, "resetTileAmount" zeroes it.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/ImageEffects.h"

class GameObject;

namespace Kartovel::Models {
class TileManagerKel;
}

// Why a location run ended without following (the "locationFailed" argument).
enum class LocationFailure : int {
    DisabledByUser = 1,  // the user has location switched off
    TimedOut = 2,        // still not running after the wait
    Failed = 3,          // the service reported failure
};

class BrainC : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // The controller's object: receiver of the status messages. Without it nothing is sent.
    ObjectRef<GameObject> brain;
    // The tile manager that receives fixes and rebuilds.
    ObjectRef<Kartovel::Models::TileManagerKel> TileManagerKel;

    // Tile creation attempts since the last reset (refused attempts included).
    static inline int totalTiles = 0;
    // Bytes of tile replies downloaded in this process (never wraps: held at the int maximum).
    static inline int totalBytes = 0;

    ObjectRef<Bloom> bloom;
    ObjectRef<AmbientOcclusion> ssao;
    ObjectRef<DepthOfField> dof;

    std::string FINELOCATION_PERMISSION = "android.permission.ACCESS_FINE_LOCATION";
    int sdkLevel = 0;

    // Seconds of waiting for the service to start, one wait a second.
    static constexpr int kStartWaits = 20;

    void Start() override;

    void gpsLocation(int status);
    void resetTileAmount(int value);
    void setBloom(int value);
    void setSSAO(int value);
    void setDOF(int value);

    // The two status messages.
    void Repeating1();
    // Writes the last fix into the tile manager and moves the player there.
    void gpsLocationUpdate();
    // Rebuilds the map around the tile manager's position; the argument is ignored.
    void NewLocation(int value);

    int GetSDKLevel() const;
    // True when the fine-location permission is granted; otherwise asks for it and, once granted, runs
    // the location routine again with `status`.
    bool GetPermission(int status);

    // Called by the tile manager for every tile reply it receives.
    static void AddDownloadedBytes(size_t bytes);

    // The latitude range of the map (the mercator square), within which a fix is held.
    static constexpr float kMaxLatitude = 85.0511f;

  private:
    // The last fix, held to the map: latitude within +-kMaxLatitude, longitude within +-180; false
    // (and nothing written) for a fix that is not a number.
    static bool MapFix(float& latitude, float& longitude);
    Routine locationRoutine(int status, int run);
    // Starts a run that supersedes every earlier one.
    void startRun(int status);
    void reportFailure(LocationFailure reason);
    // Writes the last fix into the tile manager; false when there is no usable one.
    bool writeFix(Kartovel::Models::TileManagerKel* tiles);

    int newestRun_ = 0;
    // A run asked to rebuild the map around its fix and has not done so yet.
    bool rebuildOwed_ = false;
};
