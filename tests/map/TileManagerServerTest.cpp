// The tile manager against a real tile server on 127.0.0.1 serving real tiles, with a failing and a
// garbage reply among them, and a server that never answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/core/MainThread.h"
#include "tests/map/TileManagerTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace tiletest {
namespace {

const fs::path kSamples = "/work/shared/data/tiles/nyc-lower-manhattan/16";
// An unusual text, so that finding it in a log line or trace entry means the key itself got there
// and not some chance match.
const char* const kKey = "Sekr3t_Key_0f_The_Test";

// Puts the real HTTP client and real worker threads under the shared map fixture, so replies
// arrive in wall-clock time while the map still advances by ticks. A test therefore waits with
// runUntil for a visible result instead of counting frames.
class TileManagerServerTest : public TileMapTest {
  protected:
    void SetUp() override {
        TileMapTest::SetUp();
        if (!fs::is_directory(kSamples)) GTEST_SKIP() << "no sample tiles at " << kSamples;
        Http::setTransport(nullptr);  // the real client
        WorkerPool::setInline(false);
        savedHttp = Http::settings();
    }
    void TearDown() override {
        server.stop();
        // Http::settings() hands out shared state by reference, and the timeout test writes into
        // it; without this the short timeout would carry over into later tests.
        Http::settings() = savedHttp;
        TileMapTest::TearDown();
    }
    // Serves the sample tile of the request, but for the tiles with their own reply.
    void serveTiles(std::function<bool(int, int, httplib::Response&)> special = nullptr) {
        // The pattern is matched against the path without the query, so the api_key parameter does
        // not disturb it. Group 0 is the whole match, hence 1 and 2: ".../16/19295/24640.json"
        // gives x = 19295 and y = 24640.
        server.get(R"(/tilezen/vector/v1/all/16/(\d+)/(\d+)\.json)",
                   [special](const httplib::Request& req, httplib::Response& res) {
                       const int x = std::stoi(req.matches[1]);
                       const int y = std::stoi(req.matches[2]);
                       // A special handler returns true once it has filled the reply; false falls
                       // through to the sample file. The default is an empty function, which tests
                       // as false, so all requests then go to the samples.
                       if (special && special(x, y, res)) return;
                       const fs::path file = kSamples / std::to_string(x) / (std::to_string(y) + ".json");
                       if (!fs::exists(file)) {
                           res.status = 404;
                           return;
                       }
                       res.set_content(readFile(file), "application/json");
                   });
    }
    // Runs frames (real time between them) until done() holds; false after the limit.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline, so one that already holds succeeds without
        // running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Sleeps when nothing is queued for the main thread, giving the workers and server
            // time; queued work is taken up by the next tick at once.
            if (MainThread::pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tick();
        }
        return true;
    }

    LocalHttpServer server;
    HttpSettings savedHttp;
};

TEST_F(TileManagerServerTest, RealTilesAreFetchedCachedAndBuiltButFailuresAndGarbageAreRetriedUncached) {
    serveTiles([](int x, int y, httplib::Response& res) {
        // The two special tiles are opposite corners of the square: the centre is 19295/24640 and
        // the square reaches two tiles each way, so x runs from 19293 to 19297 and y from 24638 to
        // 24642.
        if (x == 19293 && y == 24638) {
            res.status = 500;
            res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
            return true;
        }
        if (x == 19297 && y == 24642) {
            // Sent with the default status 200 and as valid JSON, so the content alone can give it
            // away as no tile.
            res.set_content(R"({"error":"quota exceeded"})", "application/json");
            return true;
        }
        return false;
    });
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(Settings::Set("tile.baseUrl", server.baseUrl()));
    ASSERT_TRUE(Settings::Set("tile.apiKey", kKey));
    buildMap();

    ASSERT_TRUE(runUntil([&] {
        // 25 tiles less the two bad ones leaves 23. Both log lines are awaited as well, since the
        // failures may come in after the last good tile is built.
        return factories[0]->built.size() == 23 && Debug::CapturedContains("19293/24638: download failed") &&
               Debug::CapturedContains("19297/24642: reply is no tile");
    }));
    tickFor(0.5);

    // The 25 tiles of the fixed pattern, each asked for once; only the two failures may already have
    // been asked again (a slow machine can run past the first back-off while the square loads).
    const auto got = server.received();
    std::map<std::string, int> asked;
    // Cutting at the '?' counts by path; a target without a query is kept whole, because find then
    // returns npos.
    for (const auto& r : got) ++asked[r.target.substr(0, r.target.find('?'))];
    ASSERT_EQ(asked.size(), 25u);
    for (const auto& [target, times] : asked) {
        const bool failed = target.find("19293/24638") != std::string::npos ||
                            target.find("19297/24642") != std::string::npos;
        EXPECT_TRUE(times == 1 || (failed && times == 2)) << target << " asked " << times;
    }
    for (const auto& r : got) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.target.substr(0, 26), "/tilezen/vector/v1/all/16/");
        // An assert, because the next line indexes the first parameter.
        ASSERT_EQ(r.params.size(), 1u);
        EXPECT_EQ(r.params[0], std::make_pair(std::string("api_key"), std::string(kKey)));
    }

    for (int x = kCentreX - 2; x <= kCentreX + 2; ++x)
        for (int y = kCentreY - 2; y <= kCentreY + 2; ++y) {
            const bool failed = (x == 19293 && y == 24638) || (x == 19297 && y == 24642);
            const fs::path cached = cache / cacheName(x, y);
            if (failed) {
                EXPECT_FALSE(fs::exists(cached)) << x << "/" << y;
                Tile* tile = tileAt(x, y);
                ASSERT_NE(tile, nullptr);
                // Holds even if a retry has already run, since the server gives these two the same
                // bad reply again.
                EXPECT_FALSE(tile->Data);
                EXPECT_EQ(tile->transform()->childCount(), 0);
                continue;
            }
            // The cache must hold the reply byte for byte, not a rewritten form of the JSON.
            EXPECT_EQ(readFile(cached),
                      readFile(kSamples / std::to_string(x) / (std::to_string(y) + ".json")))
                << x << "/" << y;
        }
    EXPECT_TRUE(factories[0]->builtTile(19295, 24640));

    // Both are asked for again after the back-off.
    auto askedFor = [&](const char* xy) {
        int n = 0;
        // The comparison adds 0 or 1, and the list is fetched anew on each call because it grows
        // while frames run.
        for (const auto& r : server.received()) n += r.target.find(xy) != std::string::npos;
        return n;
    };
    ASSERT_TRUE(runUntil([&] { return askedFor("19293/24638") >= 2 && askedFor("19297/24642") >= 2; }));
    EXPECT_EQ(BrainC::totalTiles, 25);

    // The key reaches the server only: never the log or the trace.
    for (const auto& line : Debug::Captured()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    for (const auto& e : Trace::Events()) EXPECT_EQ(e.details.find(kKey), std::string::npos) << e.details;
}

TEST_F(TileManagerServerTest, ARequestThatTimesOutIsAFailureAndIsRetried) {
    const std::string tile = readFile(kSamples / "19295" / "24640.json");
    // Shared and atomic because handlers can overlap: the retry may arrive while the first one
    // still sleeps. The handler owns its captures, so they outlast the test body until the server
    // drops it.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server.get(R"(/tilezen/vector/v1/all/16/.*)",
               [calls, tile](const httplib::Request&, httplib::Response& res) {
                   // fetch_add returns the old value, so the first request sees 0 and sleeps 800
                   // ms, well past the 300 ms timeout; the retry sees 1 and is answered at once.
                   if (calls->fetch_add(1) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(800));
                   res.set_content(tile, "application/json");
               });
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(Settings::Set("tile.baseUrl", server.baseUrl()));
    Http::settings().timeoutSeconds = 0.3;
    buildMap(0);

    ASSERT_TRUE(runUntil([&] { return Debug::CapturedContains("19295/24640: download failed"); }));
    Tile* waiting = tileAt(kCentreX, kCentreY);
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->Data);
    EXPECT_FALSE(fs::exists(cache / cacheName(kCentreX, kCentreY)));

    // The pointer taken before the retry is still used here: the retry fills the same tile object
    // instead of making a new one.
    ASSERT_TRUE(runUntil([&] { return waiting->Data != nullptr; }));
    // One timed-out request plus one retry; a second retry or a request for another tile would
    // raise the count.
    EXPECT_EQ(server.receivedCount(), 2u);
    EXPECT_EQ(readFile(cache / cacheName(kCentreX, kCentreY)), tile);
}

}  // namespace
}  // namespace tiletest
