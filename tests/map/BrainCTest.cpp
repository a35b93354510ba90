// The location bridge on the simulated clock: its status messages, following a recorded track, the
// rebuild on a fresh fix, the permission path, failures told to the controller, image effects and
// the data-use count.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/LocationService.h"
#include "engine/platform/Permission.h"
#include "engine/render/ImageEffects.h"
#include "map/helpers/GM.h"
#include "map/location/BrainC.h"
#include "tests/map/TileManagerTestSupport.h"

namespace tiletest {
namespace {

// Stands in for the controller: every message it gets, with the time it came.
class Receiver : public Behaviour {
    // The macro declares messageTable(), which is defined below the class.
    FENWISP_MESSAGES();

  public:
    // Integer values are stored as floats so that one list can hold the three kinds of message and
    // keep the order in which they came.
    struct Got {
        double time;
        std::string message;
        float value;
    };
    std::vector<Got> got;
    void BrainCbytes(float v) { got.push_back({Time::timeAsDouble, "BrainCbytes", v}); }
    void TotalTiles(int v) { got.push_back({Time::timeAsDouble, "TotalTiles", static_cast<float>(v)}); }
    void locationFailed(int v) {
        got.push_back({Time::timeAsDouble, "locationFailed", static_cast<float>(v)});
    }
    // Copies the matching messages in order of arrival, so back() is the latest one.
    std::vector<Got> of(const std::string& message) const {
        std::vector<Got> out;
        for (auto& g : got)
            if (g.message == message) out.push_back(g);
        return out;
    }
};
// The strings are the names the senders use, so renaming a handler without its string would cut it
// off. The table is static: it is built on the first call and shared by the receivers.
const MessageTable* Receiver::messageTable() const {
    static const MessageTable t{{"BrainCbytes", &Receiver::BrainCbytes},
                                {"TotalTiles", &Receiver::TotalTiles},
                                {"locationFailed", &Receiver::locationFailed}};
    return &t;
}

// The bridge, counting its location updates.
class CountingBridge : public BrainC {
  public:
    int updates = 0;
    // Counts before handing on to the bridge's own work. It is reached by name through the table
    // entry below.
    void gpsLocationUpdate() {
        ++updates;
        BrainC::gpsLocationUpdate();
    }
    // Builds on the bridge's own table, so its other messages still arrive, and adds an entry that
    // leads this one name to the counting version.
    const MessageTable* messageTable() const override {
        static const MessageTable t{BrainC::messageTable(),
                                    {{"gpsLocationUpdate", &CountingBridge::gpsLocationUpdate}}};
        return &t;
    }
};

// A walk north from the City Hall tile, one point every 2 s.
const std::vector<TrackPoint> kTrack = {{0.0, 40.7127f, -74.0059f},
                                        {2.0, 40.7130f, -74.0059f},
                                        {4.0, 40.7133f, -74.0059f},
                                        {6.0, 40.7136f, -74.0059f}};

class BrainCTest : public TileMapTest {
  protected:
    // The service, the permissions and the byte count are static and would carry over from an
    // earlier test. The track and the 0.5 s start-up are set after the reset, so that it cannot
    // undo them.
    void SetUp() override {
        TileMapTest::SetUp();
        LocationService::Reset();
        Permission::Reset();
        BrainC::totalBytes = 0;
        LocationService::UseTrack(kTrack);
        LocationService::SetInitializingSeconds(0.5);
        seedCache();
    }
    // Clears the same static state again for whatever test runs next, and leaves the base fixture
    // for last.
    void TearDown() override {
        LocationService::Reset();
        Permission::Reset();
        BrainC::totalBytes = 0;
        TileMapTest::TearDown();
    }
    // The map with range 1, the bridge wired to it and to the stand-in controller.
    void build(bool withBrain = true) {
        // The receiver is created even without withBrain. Only the link from the bridge is left
        // out then, so a test can still look at the receiver and find it empty.
        buildMap(1);
        GameObject* brainObject = GameObject::Create("Brain");
        receiver = brainObject->AddComponent<Receiver>();
        bridge = GameObject::Create("BrainC")->AddComponent<CountingBridge>();
        if (withBrain) bridge->brain = brainObject;
        bridge->TileManagerKel = manager;
        // The link is needed in both directions: the bridge moves the map, and the map calls on
        // the bridge.
        manager->brainC = bridge;
    }
    void send(const std::string& message, int value) { bridge->gameObject()->SendMessage(message, value); }

    Receiver* receiver = nullptr;
    CountingBridge* bridge = nullptr;
};

TEST_F(BrainCTest, SendsBytesThenTilesEverySecondFromOneSecondOn) {
    build();
    // A frame lasts 0.05 s, so the 61st falls at 3.0 s and the third report is included.
    tick(61);  // frames at 0 .. 3.0 s
    const auto& got = receiver->got;
    ASSERT_EQ(got.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[2 * i].message, "BrainCbytes");
        EXPECT_EQ(got[2 * i + 1].message, "TotalTiles");
        EXPECT_NEAR(got[2 * i].time, 1.0 + i, 1e-6);
        EXPECT_NEAR(got[2 * i + 1].time, 1.0 + i, 1e-6);
    }
    // Range 1 is one tile to each side of the centre: 3 x 3 = 9.
    EXPECT_EQ(got[1].value, 9);  // the start square of range 1

    // The value sent does not matter; the count goes to 0, not to 7.
    send("resetTileAmount", 7);
    EXPECT_EQ(BrainC::totalTiles, 0);
    tickFor(1.0);
    EXPECT_EQ(receiver->of("TotalTiles").back().value, 0);
}

TEST_F(BrainCTest, WithoutTheControllerNothingIsSent) {
    build(false);
    tickFor(3.0);
    // The receiver exists but is not linked. The check after it makes sure that the missing link
    // is passed over quietly.
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_FALSE(Debug::CapturedContains("has no receiver"));
}

TEST_F(BrainCTest, FollowsTheTrackEverySecondUntilStopped) {
    build();
    tick();
    send("gpsLocation", 1);
    // Initializing for 0.5 s; the routine looks again after its first 1 s wait.
    tickFor(0.9);
    // The service is ready at 0.5 s, yet the first update waits for the end of the routine's
    // one-second wait.
    EXPECT_EQ(bridge->updates, 0);
    tickFor(0.2);
    EXPECT_EQ(bridge->updates, 1);
    EXPECT_FLOAT_EQ(manager->Latitude, 40.7127f);
    tickFor(2.0);
    // Two more seconds bring two more updates. The latitude is the track point of 2.0 s, held
    // until the next one at 4.0 s and not blended with it.
    EXPECT_EQ(bridge->updates, 3);
    EXPECT_FLOAT_EQ(manager->Latitude, 40.7130f);
    // The player stands at the fix: north of the start, in world units.
    EXPECT_GT(player->transform()->position().z, 0.5f);

    send("gpsLocation", 0);
    EXPECT_EQ(LocationService::status(), LocationServiceStatus::Stopped);
    // Taken after the stop, so a routine that went on running would raise the count in the next
    // three seconds.
    const int before = bridge->updates;
    tickFor(3.0);
    EXPECT_EQ(bridge->updates, before);
    EXPECT_FLOAT_EQ(manager->Latitude, 40.7130f);
}

// GPS switched quickly while the service starts: the newest message decides. A rebuild asked for by a
// superseded run is still done, once, by the run that gets the fix; following runs once a second.
struct SwitchCase {
    const char* name;
    std::vector<int> messages;  // one frame apart
    int rebuilds;
    int updatesPerSecond;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class BrainCSwitchTest : public BrainCTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BrainCSwitchTest, TheNewestRunSupersedesTheOlderOnes) {
    build();
    tick();
    const int start = BrainC::totalTiles;
    for (int m : GetParam().messages) {
        send("gpsLocation", m);
        tick();
    }
    tickFor(3.0);
    EXPECT_EQ(BrainC::totalTiles - start, 9 * GetParam().rebuilds);
    const int before = bridge->updates;
    tickFor(2.0);
    EXPECT_EQ(bridge->updates - before, 2 * GetParam().updatesPerSecond);
    EXPECT_EQ(LocationService::status(),
              GetParam().updatesPerSecond ? LocationServiceStatus::Running : LocationServiceStatus::Stopped);
}

INSTANTIATE_TEST_SUITE_P(Sequences, BrainCSwitchTest,
                         ::testing::Values(SwitchCase{"on_off_on", {2, 0, 1}, 1, 1},
                                           SwitchCase{"rebuild_twice", {2, 0, 2}, 1, 1},
                                           SwitchCase{"follow_twice", {1, 1}, 0, 1},
                                           SwitchCase{"on_off", {2, 0}, 0, 0},
                                           SwitchCase{"follow_then_rebuild", {1, 2}, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrainCTest, OneStopEndsFollowing) {
    build();
    tick();
    send("gpsLocation", 1);
    tickFor(1.2);
    const int start = bridge->updates;
    EXPECT_EQ(start, 1);
    send("gpsLocation", 0);
    tickFor(2.0);
    EXPECT_EQ(bridge->updates, start);
    EXPECT_EQ(LocationService::status(), LocationServiceStatus::Stopped);
}

// A fix beyond the map's latitude range is held at its edge before it becomes tile numbers, and the
// part of the square that lies off the map is not asked for.
TEST_F(BrainCTest, AFixOutsideTheMapIsHeldAtItsEdge) {
    struct Case {
        float lat, lon;
        float heldLat, heldLon;
    };
    const Case cases[] = {{90.0f, 10.0f, 85.0511f, 10.0f},
                          {-89.5f, -74.0f, -85.0511f, -74.0f},
                          {85.06f, 200.0f, 85.0511f, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat);
        TearDown();
        SetUp();
        net->onHost("tiles.example.com", ScriptedTransport::Never());
        build();
        tick();
        LocationService::UseFixedPosition(c.lat, c.lon);
        send("gpsLocation", 2);
        tickFor(1.2);
        EXPECT_FLOAT_EQ(manager->Latitude, c.heldLat);
        EXPECT_FLOAT_EQ(manager->Longitude, c.heldLon);
        ASSERT_FALSE(manager->Tiles.empty());
        for (auto& [key, tile] : manager->Tiles) {
            EXPECT_GE(key.y, 0);
            EXPECT_LT(key.y, 65536);
            EXPECT_GE(key.x, 0);
            EXPECT_LT(key.x, 65536);
        }
        EXPECT_LE(BrainC::totalTiles, 9 + 6);  // the start square and the part of the new one on the map
        EXPECT_LE(net->requests().size(), 6u);
    }
}

TEST_F(BrainCTest, AFixThatIsNotANumberLeavesTheMapWhereItIs) {
    build();
    tick();
    LocationService::UseFixedPosition(std::numeric_limits<float>::quiet_NaN(), 10.0f);
    send("gpsLocation", 2);
    tickFor(1.2);
    EXPECT_FLOAT_EQ(manager->Latitude, 40.7127f);
    EXPECT_EQ(BrainC::totalTiles, 9);
    send("gpsLocation", 1);
    tickFor(2.2);
    EXPECT_FLOAT_EQ(manager->Latitude, 40.7127f);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX, kCentreY));
}

TEST_F(BrainCTest, AFreshFixWithTheServiceRunningRebuildsAroundItAtOnce) {
    build();
    tick();
    send("gpsLocation", 1);
    tickFor(4.2);  // running; the track has moved north
    ASSERT_EQ(LocationService::status(), LocationServiceStatus::Running);
    const int tiles = BrainC::totalTiles;
    // No frame runs between this message and the checks, so the nine new tiles and the new
    // latitude must come from the message itself. The fix is the third track point.
    send("gpsLocation", 2);
    // Already running: the rebuild happens within the message.
    EXPECT_EQ(BrainC::totalTiles, tiles + 9);
    EXPECT_FLOAT_EQ(manager->Latitude, 40.7133f);
    // The tile manager starts following again itself.
    const int before = bridge->updates;
    tickFor(2.0);
    // A single routine would give two updates in two seconds; the third depends on that restart.
    EXPECT_EQ(bridge->updates, before + 3);
}

TEST_F(BrainCTest, APermissionGrantRunsTheStatusThatWasAsked) {
    build();
    tick();
    Permission::SetGranted(Permission::FineLocation, false);
    // A stop also asks for the permission when it is missing. The grant must then carry out the
    // stop and not a start.
    send("gpsLocation", 0);
    EXPECT_EQ(Permission::Requests().size(), 1u);
    tickFor(3.0);
    // A stop stays a stop: the service never started, nothing follows.
    EXPECT_EQ(LocationService::StartCount(), 0);
    EXPECT_EQ(bridge->updates, 0);

    // The first request was granted, so the permission is taken away again; otherwise the second
    // message would not have to ask.
    Permission::SetGranted(Permission::FineLocation, false);
    send("gpsLocation", 1);
    tickFor(2.0);
    EXPECT_EQ(Permission::Requests().size(), 2u);
    EXPECT_EQ(LocationService::StartCount(), 1);
    EXPECT_GE(bridge->updates, 1);
}

TEST_F(BrainCTest, ARefusedPermissionDoesNothing) {
    build();
    tick();
    Permission::SetGranted(Permission::FineLocation, false);
    Permission::SetRequestAnswer(Permission::FineLocation, false);
    send("gpsLocation", 1);
    tickFor(3.0);
    EXPECT_EQ(LocationService::StartCount(), 0);
    EXPECT_EQ(bridge->updates, 0);
    // A refusal is not reported to the controller as a failure.
    EXPECT_TRUE(receiver->of("locationFailed").empty());
}

struct FailureCase {
    std::string name;
    // A plain function pointer, so the lambdas in the cases can capture nothing. It runs after the
    // scene is built and before the message is sent.
    void (*setUp)();
    double failsAt;  // seconds after the message
    LocationFailure reason;
};

class BrainCFailureTest : public BrainCTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BrainCFailureTest, TellsTheControllerWhyThereIsNoFix) {
    build();
    tick();
    GetParam().setUp();
    const double sent = Time::timeAsDouble;
    send("gpsLocation", 1);
    // Longer than the latest expected failure at 20 s, so a second report would show up in the
    // count too.
    tickFor(25.0);
    const auto failed = receiver->of("locationFailed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].value, static_cast<int>(GetParam().reason));
    // Measured from the message, and far tighter than one frame: the report has to come in exactly
    // the expected frame.
    EXPECT_NEAR(failed[0].time - sent, GetParam().failsAt, 1e-6);
    EXPECT_EQ(bridge->updates, 0);
}

// The case name becomes part of the test name, where GoogleTest allows letters, digits and
// underscores, hence no spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, BrainCFailureTest,
    ::testing::Values(FailureCase{"switched_off", [] { LocationService::SetEnabledByUser(false); }, 0.0,
                                  LocationFailure::DisabledByUser},
                      FailureCase{"no_provider", [] { LocationService::UseNoProvider(); }, 1.0,
                                  LocationFailure::Failed},
                      // Twenty waits of a second, then it gives up.
                      FailureCase{"never_ready", [] { LocationService::SetInitializingSeconds(60); }, 20.0,
                                  LocationFailure::TimedOut}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(BrainCTest, AFailureWithoutAReceiverMakesNoNoise) {
    build();
    receiver->enabled = false;
    // Two objects are now called Brain: the linked one, whose receiver is disabled, and this one,
    // which has no receiver.
    GameObject::Create("Brain");
    tick();
    LocationService::SetEnabledByUser(false);
    // Clears earlier output, so the check concerns this one message.
    Debug::ClearCaptured();
    send("gpsLocation", 1);
    EXPECT_FALSE(Debug::CapturedContains("has no receiver"));
}

TEST_F(BrainCTest, AboveSdkLevelThirtyLocationMessagesDoNothing) {
    // Set before the scene is built, so that the bridge finds it when it reads the level.
    Settings::Set("android.sdkLevel", "31");
    build();
    tick();
    EXPECT_EQ(bridge->sdkLevel, 31);
    Permission::SetGranted(Permission::FineLocation, false);
    // Started directly, past the bridge. The stop message that follows would end the service if it
    // were obeyed, and would raise a permission request first.
    LocationService::Start();
    send("gpsLocation", 0);
    tickFor(2.0);
    EXPECT_TRUE(Permission::Requests().empty());
    EXPECT_EQ(LocationService::status(), LocationServiceStatus::Running);
    EXPECT_TRUE(receiver->of("locationFailed").empty());
}

TEST_F(BrainCTest, ImageEffectsAreOnExactlyForOne) {
    build();
    GameObject* cam = GameObject::Create("effects");
    bridge->bloom = cam->AddComponent<Bloom>();
    bridge->ssao = cam->AddComponent<AmbientOcclusion>();
    bridge->dof = cam->AddComponent<DepthOfField>();
    // A value of 2 counts as off just like 0: the test is for exactly 1, not for non-zero.
    send("setBloom", 2);
    send("setSSAO", 0);
    send("setDOF", 1);
    EXPECT_FALSE(bridge->bloom->enabled);
    EXPECT_FALSE(bridge->ssao->enabled);
    EXPECT_TRUE(bridge->dof->enabled);
    send("setBloom", 1);
    EXPECT_TRUE(bridge->bloom->enabled);
}

TEST_F(BrainCTest, DownloadedTileRepliesCountAsDataUse) {
    // With the cache emptied the tiles have to come from the scripted host, whose replies take 0.1
    // s.
    fs::remove_all(cache);
    const std::string reply = R"({"roads":{"type":"FeatureCollection","features":[]}})";
    net->onHost("tiles.example.com", ScriptedTransport::Ok(reply, 0.1));
    build();
    tick(21);  // to 1.0 s: the replies are in and the first report goes out
    // Nine tiles are asked for and each reply counts with its full length.
    EXPECT_EQ(BrainC::totalBytes, static_cast<int>(9 * reply.size()));
    ASSERT_EQ(receiver->of("BrainCbytes").size(), 1u);
    EXPECT_EQ(receiver->of("BrainCbytes")[0].value, static_cast<float>(9 * reply.size()));

    // Adding 100 would pass the largest int by 95. The sum has to stop at the maximum and not wrap
    // round to a negative count.
    BrainC::totalBytes = INT_MAX - 5;
    BrainC::AddDownloadedBytes(100);
    EXPECT_EQ(BrainC::totalBytes, INT_MAX);
}

}  // namespace
}  // namespace tiletest
