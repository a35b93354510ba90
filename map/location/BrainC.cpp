/*
 * Turns messages sent by name into work on the map: following the device position, refilling
 * tiles, switching camera effects, and reporting the byte and tile totals. A location message
 * carries one status number, which passes through startRun into the coroutine locationRoutine.
 * That routine gets permission, starts the location service and waits for it. It then either has
 * the tile manager rebuild at the fix or starts a repeating update. Runs share newestRun_, which
 * lets a later one replace a waiting one, and rebuildOwed_, which carries an unfinished rebuild
 * over to a later run.
 */
#include "map/location/BrainC.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/LocationService.h"
#include "engine/platform/Permission.h"
#include "engine/platform/SystemInfo.h"
#include "map/models/TileManagerKel.h"

const MessageTable* BrainC::messageTable() const {
    // Repeating1 and gpsLocationUpdate are also named as strings in the InvokeRepeating and
    // CancelInvoke calls, so a rename has to change both places.
    static const MessageTable table{
        {"gpsLocation", &BrainC::gpsLocation},
        {"resetTileAmount", &BrainC::resetTileAmount},
        {"setBloom", &BrainC::setBloom},
        {"setSSAO", &BrainC::setSSAO},
        {"setDOF", &BrainC::setDOF},
        {"Repeating1", &BrainC::Repeating1},
        {"gpsLocationUpdate", &BrainC::gpsLocationUpdate},
        {"NewLocation", &BrainC::NewLocation},
    };
    return &table;
}

void BrainC::Start() {
    // The repeat is set up just once, so a receiver assigned after Start gets no totals.
    if (brain) InvokeRepeating("Repeating1", 1, 1);
    sdkLevel = GetSDKLevel();
}

void BrainC::Repeating1() {
    GameObject* receiver = brain.get();
    if (!receiver) return;
    receiver->SendMessage("BrainCbytes", totalBytes);
    receiver->SendMessage("TotalTiles", totalTiles);
}

void BrainC::gpsLocation(int status) {
    startRun(status);
}

void BrainC::startRun(int status) {
    StartCoroutine(locationRoutine(status, ++newestRun_));
}

void BrainC::resetTileAmount(int /*value*/) {
    // Cleared before LoadTiles runs, so the refill starts from a fresh count.
    totalTiles = 0;
    // Tiles refused while the budget was spent would wait for a recentre, and the player may stand
    // where one is missing (after a rebuild, the centre itself): fill the square in at once.
    if (Kartovel::Models::TileManagerKel* tiles = TileManagerKel.get())
        if (tiles->TileHost) tiles->LoadTiles(tiles->CenterTms, tiles->CenterInMercator);
}

// Only 1 switches the effect on; 0, 2 or -1 all switch it off.
void BrainC::setBloom(int value) {
    if (Bloom* b = bloom.get()) b->enabled = value == 1;
}

void BrainC::setSSAO(int value) {
    if (AmbientOcclusion* a = ssao.get()) a->enabled = value == 1;
}

void BrainC::setDOF(int value) {
    if (DepthOfField* d = dof.get()) d->enabled = value == 1;
}

int BrainC::GetSDKLevel() const {
    return SystemInfo::androidSdkLevel();
}

// False means "not yet": the calling run ends, and a grant starts a new run with the same status.
bool BrainC::GetPermission(int status) {
    if (Permission::HasUserAuthorizedPermission(FINELOCATION_PERMISSION)) return true;
    PermissionCallbacks callbacks;
    // The run asked for goes ahead once granted; a stop must never turn into following.
    callbacks.PermissionGranted = [self = ObjectRef<BrainC>(this), status](const std::string&) {
        if (BrainC* bridge = self.get()) bridge->startRun(status);
    };
    Permission::RequestUserPermission(FINELOCATION_PERMISSION, callbacks);
    return false;
}

Routine BrainC::locationRoutine(int status, int run) {
    if (sdkLevel > 30) co_return;
    // Noted before the first step that can fail, so a rebuild held up by permission, a timeout or
    // a newer message is still owed.
    if (status == 2) rebuildOwed_ = true;
    if (!GetPermission(status)) co_return;
    // Ends the earlier repeat whatever the status, so a new interval never runs beside the old
    // one.
    CancelInvoke("gpsLocationUpdate");
    if (!LocationService::isEnabledByUser()) {
        reportFailure(LocationFailure::DisabledByUser);
        co_return;
    }
    if (status == 0) {
        LocationService::Stop();
        co_return;
    }
    // A negative status ends the repeat but, unlike 0, leaves the service as it is.
    if (status < 0) co_return;

    LocationService::Start();
    // Counts one-second waits: with 3, the routine sleeps three times and reports the timeout on
    // the fourth pass if the service is still initializing.
    int waits = kStartWaits;
    while (LocationService::status() == LocationServiceStatus::Initializing) {
        if (waits < 1) {
            reportFailure(LocationFailure::TimedOut);
            co_return;
        }
        co_await WaitForSeconds(1);
        // A newer message has taken over.
        if (run != newestRun_) co_return;
        --waits;
    }

    switch (LocationService::status()) {
        case LocationServiceStatus::Failed:
            reportFailure(LocationFailure::Failed);
            co_return;
        case LocationServiceStatus::Running:
            break;
        default:
            reportFailure(LocationFailure::TimedOut);
            co_return;
    }
    if (status == 2 || rebuildOwed_) {
        Kartovel::Models::TileManagerKel* tiles = TileManagerKel.get();
        // The debt is cleared only once a usable fix is written; otherwise it stays for a later
        // run.
        if (tiles && writeFix(tiles)) {
            rebuildOwed_ = false;
            tiles->newLocation();
            co_return;
        }
        if (status == 2) co_return;
    }
    // Here the status is the interval in seconds: 5 updates at once, then every five seconds.
    InvokeRepeating("gpsLocationUpdate", 0, static_cast<float>(status));
}

void BrainC::gpsLocationUpdate() {
    Kartovel::Models::TileManagerKel* tiles = TileManagerKel.get();
    if (tiles && writeFix(tiles)) tiles->playerLocation();
}

bool BrainC::MapFix(float& latitude, float& longitude) {
    const LocationInfo fix = LocationService::lastData();
    // Tested before clamping, because std::clamp would let a NaN through. On failure the outputs
    // stay untouched.
    if (!std::isfinite(fix.latitude) || !std::isfinite(fix.longitude)) return false;
    latitude = std::clamp(fix.latitude, -kMaxLatitude, kMaxLatitude);
    longitude = std::clamp(fix.longitude, -180.0f, 180.0f);
    return true;
}

bool BrainC::writeFix(Kartovel::Models::TileManagerKel* tiles) {
    float latitude = 0, longitude = 0;
    if (!MapFix(latitude, longitude)) {
        Debug::LogWarning("location: a fix that is not a number is left out");
        return false;
    }
    tiles->Latitude = latitude;
    tiles->Longitude = longitude;
    return true;
}

void BrainC::NewLocation(int /*value*/) {
    if (Kartovel::Models::TileManagerKel* tiles = TileManagerKel.get()) tiles->newLocation();
}

void BrainC::reportFailure(LocationFailure reason) {
    Debug::Log(std::string("location: no fix (") + LocationService::StatusName(LocationService::status()) +
               "), reason " + std::to_string(static_cast<int>(reason)));
    if (GameObject* receiver = brain.get())
        receiver->SendMessage("locationFailed", static_cast<int>(reason),
                              SendMessageOptions::DontRequireReceiver);
}

void BrainC::AddDownloadedBytes(size_t bytes) {
    // Added in 64 bits so the total stops at the int limit instead of wrapping: 2147483000 plus
    // 1000 gives 2147483647.
    const long long sum = static_cast<long long>(totalBytes) + static_cast<long long>(bytes);
    totalBytes = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}
