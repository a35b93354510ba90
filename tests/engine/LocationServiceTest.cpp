/*
 * Drives the static LocationService through fixed, track and missing providers and checks its
 * status, its last position and its error messages. The service keeps its time by the game clock,
 * so the tests move it on by ticking the engine and nothing here sleeps. A test picks a provider,
 * sets the initialising time, calls Start and then ticks until the expected status is due.
 * Service, settings, engine and captured log are shared by the whole process, so they are reset
 * around each test and again before each case of the tables that start the service.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Time.h"
#include "engine/platform/LocationService.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

namespace {

using S = LocationServiceStatus;

class LocationServiceTest : public ::testing::Test {
  protected:
    // Game seconds per tick; the times in the tests are multiples of it, so status changes fall on
    // a tick.
    static constexpr double dt = 0.1;
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Settings::Reset();
        LocationService::Reset();
        Debug::SetMuted(true);
        // Messages are still captured while muted, and the log checks read that capture, so text
        // left by an earlier test has to go.
        Debug::ClearCaptured();
    }
    void TearDown() override {
        LocationService::Reset();
        Settings::Reset();
        Engine::reset();
        Debug::SetMuted(false);
    }
    void runFor(double seconds) {
        // Adding 0.5 rounds to the nearest tick count: 0.3 / 0.1 comes out just under 3 in doubles
        // and would otherwise be cut to 2 ticks.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) Engine::instance().tick(dt);
    }
};

// Waits for the service the way the map's location bridge does: one check per second, a bounded
// number of waits.
class Waiter : public Behaviour {
  public:
    // Waits allowed before giving up. The tests read what is left to learn how many checks the
    // start took.
    int waitsLeft = 20;
    // Stopped together with a doneAt of -1 means the coroutine never saw a result, either because
    // it is still waiting or because its waits ran out.
    S outcome = S::Stopped;
    double doneAt = -1;
    void Start() override { StartCoroutine(run()); }
    Routine run() {
        LocationService::Start();
        while (LocationService::status() == S::Initializing) {
            // Tested before waiting, so the status gets one more look after the last permitted
            // wait.
            if (waitsLeft == 0) co_return;
            co_await WaitForSeconds(1);
            --waitsLeft;
        }
        outcome = LocationService::status();
        doneAt = Time::time;
    }
};

TEST_F(LocationServiceTest, FixedPositionRunsAfterInitialisingOnTheGameClock) {
    LocationService::UseFixedPosition(40.7127f, -74.0059f);
    LocationService::SetInitializingSeconds(0.5);
    // The first tick after a reset runs at time 0, which makes the start time 0 and the expected
    // fix time exactly the initialising time, 0.5.
    Engine::instance().tick(dt);  // time 0
    EXPECT_EQ(LocationService::status(), S::Stopped);
    LocationService::Start();
    EXPECT_EQ(LocationService::status(), S::Initializing);
    runFor(0.4);
    EXPECT_EQ(LocationService::status(), S::Initializing);
    // The fifth tick after the start brings the clock to 0.5, the first moment at which the
    // service may be running.
    runFor(0.1);
    ASSERT_EQ(LocationService::status(), S::Running);
    LocationInfo fix = LocationService::lastData();
    EXPECT_FLOAT_EQ(fix.latitude, 40.7127f);
    EXPECT_FLOAT_EQ(fix.longitude, -74.0059f);
    EXPECT_NEAR(fix.timestamp, 0.5, 1e-6);
    LocationService::Stop();
    EXPECT_EQ(LocationService::status(), S::Stopped);
    EXPECT_FLOAT_EQ(LocationService::lastData().latitude, 40.7127f);  // the last fix is kept
}

TEST_F(LocationServiceTest, AWaitLoopSeesInitialisingThenTheOutcome) {
    // The setup functions capture nothing, so they convert to plain function pointers and can sit
    // in a table.
    struct Case {
        const char* what;
        void (*setup)();
        S outcome;
    } cases[] = {
        {"fixed", [] { LocationService::UseFixedPosition(1, 2); }, S::Running},
        {"no provider", [] { LocationService::UseNoProvider(); }, S::Failed},
        {"switched off",
         [] { LocationService::UseFixedPosition(1, 2), LocationService::SetEnabledByUser(false); },
         S::Failed},
    };
    // The failing cases also pass through Initializing for the full 2.5 seconds, so a waiting
    // caller learns of a failure no sooner than of a success.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        LocationService::Reset();
        c.setup();
        LocationService::SetInitializingSeconds(2.5);
        // The component starts in the first tick, at time 0. It checks at 0, 1, 2 and 3;
        // initialising ends at 2.5, so the check at 3 is the first to see the outcome and 20 - 3 =
        // 17 waits remain.
        auto* w = GameObject::Create("bridge")->AddComponent<Waiter>();
        runFor(5);
        EXPECT_EQ(w->outcome, c.outcome);
        EXPECT_EQ(w->waitsLeft, 17);  // three one-second waits
        EXPECT_NEAR(w->doneAt, 3.0, 1e-4);
    }
}

TEST_F(LocationServiceTest, StartWhileRunningOrInitialisingKeepsTheService) {
    LocationService::UseFixedPosition(5, 6);
    LocationService::SetInitializingSeconds(1);
    Engine::instance().tick(dt);
    LocationService::Start();
    runFor(0.5);
    LocationService::Start();  // still the first start's initialisation
    // This reaches time 1.0. Had the second Start begun again at 0.5, the service would be
    // initialising until 1.5 and the next check would fail.
    runFor(0.5);
    EXPECT_EQ(LocationService::status(), S::Running);
    LocationService::Start();
    EXPECT_EQ(LocationService::status(), S::Running);
    // The count covers each call to Start, including the two that changed nothing.
    EXPECT_EQ(LocationService::StartCount(), 3);
}

TEST_F(LocationServiceTest, ATrackIsPlayedBackOnTheGameClock) {
    LocationService::UseTrack({{1.0, 10, 20}, {2.0, 11, 21}, {4.0, 12, 22}});
    // With no initialising time, Start reaches Running within the call itself, without another
    // tick.
    LocationService::SetInitializingSeconds(0);
    Engine::instance().tick(dt);
    LocationService::Start();
    EXPECT_EQ(LocationService::status(), S::Running);
    EXPECT_FLOAT_EQ(LocationService::lastData().latitude, 10);  // before the track begins: its first point
    // A point holds until the next one is due, with no blending between them: at 1.9 the position
    // is still that of 1.0. Past the end, at 9.0, the last point stays with its own time stamp,
    // 4.0.
    struct Step {
        double until;
        float lat, lon;
        double stamp;
    } steps[] = {{1.0, 10, 20, 1.0}, {1.9, 10, 20, 1.0}, {2.0, 11, 21, 2.0},
                 {3.9, 11, 21, 2.0}, {4.0, 12, 22, 4.0}, {9.0, 12, 22, 4.0}};
    // The steps share one running clock, so they must be listed in rising time. The 1e-9 slack
    // stops an added-up 0.1 that lands just below a target from costing an extra tick.
    for (const auto& s : steps) {
        while (Time::timeAsDouble + 1e-9 < s.until) Engine::instance().tick(dt);
        LocationInfo f = LocationService::lastData();
        EXPECT_FLOAT_EQ(f.latitude, s.lat) << "at " << Time::timeAsDouble;
        EXPECT_FLOAT_EQ(f.longitude, s.lon) << "at " << Time::timeAsDouble;
        EXPECT_NEAR(f.timestamp, s.stamp, 1e-9);
    }
}

TEST_F(LocationServiceTest, TrackFilesAreCheckedLineByLine) {
    // The accepted texts show what is tolerated: a header line, # comments, blank lines, CRLF line
    // ends and spaces around numbers. Points must not go back in time, and latitude and longitude
    // are range checked.
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    } cases[] = {
        {"time,lat,lon\n0,40.7,-74.0\n1.5, 40.8 , -74.1\n", true, ""},
        {"# recorded walk\n\n0,1,2\r\n3,4,5\n", true, ""},
        {"0,1,2\n1,2\n", false, "line 2: expected time,latitude,longitude"},
        {"0,1,2\n1,a,3\n", false, "line 2"},
        {"0,1,2\n1,2,3,4\n", false, "line 2"},
        {"5,1,2\n4,1,2\n", false, "line 2: time goes backwards"},
        {"0,95,2\n", false, "line 1: position out of range"},
        {"0,1,200\n", false, "out of range"},
        {"time,lat,lon\n", false, "no track points"},
        {"", false, "no track points"},
    };
    for (const auto& c : cases) {
        std::vector<TrackPoint> points;
        std::string error;
        EXPECT_EQ(LocationService::ParseTrack(c.text, points, error), c.ok) << c.text;
        // The expected text only has to occur somewhere in the message, so a case may give just
        // the line number.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        if (!c.ok) {
            // Holds even when the first line was good: a failed parse hands out no partial track.
            EXPECT_TRUE(points.empty());
        }
    }
    std::vector<TrackPoint> points;
    std::string error;
    ASSERT_TRUE(
        LocationService::ParseTrack("time,lat,lon\n0,40.7,-74.0\n1.5, 40.8 , -74.1\n", points, error));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].time, 1.5);
    EXPECT_FLOAT_EQ(points[1].latitude, 40.8f);
}

TEST_F(LocationServiceTest, TheSettingsChooseTheProvider) {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/fenwisp-track-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the service reads it.
    std::ofstream(dir / "walk.csv") << "0,48.85,2.35\n";
    std::ofstream(dir / "bad.csv") << "0,48.85\n";
    struct Case {
        std::string provider, track;
        S status;
        float lat;
        const char* log;
    } cases[] = {
        {"fixed", "", S::Running, 40.7127f, ""},
        {"track", (dir / "walk.csv").string(), S::Running, 48.85f, ""},
        {"track", (dir / "bad.csv").string(), S::Failed, 0, "line 1"},
        {"track", (dir / "missing.csv").string(), S::Failed, 0, "no location track file"},
        {"track", "", S::Failed, 0, "needs the setting location.track"},
        {"none", "", S::Failed, 0, ""},
        {"gps", "", S::Failed, 0, "unknown location provider \"gps\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider + " " + c.track);
        Engine::reset();
        LocationService::Reset();
        Settings::Reset();
        // Without this a message from the previous case could satisfy the log check of the next
        // one.
        Debug::ClearCaptured();
        ASSERT_TRUE(Settings::Set("location.provider", c.provider));
        ASSERT_TRUE(Settings::Set("location.track", c.track));
        // Zero lets Start settle on Running or Failed at once, so the status can be checked on the
        // next line.
        ASSERT_TRUE(Settings::Set("location.initSeconds", "0"));
        Engine::instance().tick(dt);
        LocationService::Start();
        EXPECT_EQ(LocationService::status(), c.status);
        EXPECT_FLOAT_EQ(LocationService::lastData().latitude, c.lat);
        if (*c.log) {
            EXPECT_TRUE(Debug::CapturedContains(c.log));
        }
    }
    ASSERT_TRUE(Settings::Set("location.enabled", "false"));
    EXPECT_FALSE(LocationService::isEnabledByUser());
    fs::remove_all(dir);
}

}  // namespace
