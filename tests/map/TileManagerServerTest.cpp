// The tile manager against a real tile server on 127.0.0.1 serving real tiles, with a failing and a
// garbage reply among them, and a server that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/MainThread.h"
#include "tests/map/TileManagerTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace tiletest {
namespace {

// Sample tiles of zoom 16, stored as x/y.json: tile 19295/24640 is 19295/24640.json below this
// directory.
const fs::path kSamples = "/work/shared/data/tiles/nyc-lower-manhattan/16";
// Distinctive on purpose: the first test searches each captured log line and trace event for this
// text, so it must not turn up there by chance.
const char* const kKey = "Sekr3t_Key_0f_The_Test";

// Reads in binary so that cached and sample tiles compare byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class TileManagerServerTest : public TileMapTest {
  protected:
    void SetUp() override {
        TileMapTest::SetUp();
        if (!fs::is_directory(kSamples)) GTEST_SKIP() << "no sample tiles at " << kSamples;
        Http::setTransport(nullptr);  // the real client
        WorkerPool::setInline(false);
        // Http::settings() is shared state, and the timeout test shortens its timeout; TearDown
        // puts this copy back.
        savedHttp = Http::settings();
    }
    void TearDown() override {
        server.stop();
        Http::settings() = savedHttp;
        TileMapTest::TearDown();
    }
    // Serves the sample tile of the request, but for the tiles with their own reply.
    void serveTiles(std::function<bool(int, int, httplib::Response&)> special = nullptr) {
        // Only digits match, so the two captures can go straight to std::stoi. The handler keeps
        // its own copy of special because it runs long after serveTiles has returned.
        server.get(R"(/tilezen/vector/v1/all/16/(\d+)/(\d+)\.json)",
                   [special](const httplib::Request& req, httplib::Response& res) {
                       const int x = std::stoi(req.matches[1]);
                       const int y = std::stoi(req.matches[2]);
                       // special returns true once it has filled in the reply itself; false falls
                       // through to the sample file.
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
        // The limit is wall-clock time, since real downloads do not follow the simulated clock.
        // done() is tested before the deadline, so a condition met in the last frame still counts.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Sleeps only when no main-thread work is queued: the network gets time to answer
            // without a busy loop, and waiting work is run without delay.
            if (MainThread::pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tick();
        }
        return true;
    }

    LocalHttpServer server;
    HttpSettings savedHttp;
};

TEST_F(TileManagerServerTest, RealTilesAreFetchedCachedAndBuiltButFailuresAndGarbageAreNotCached) {
    // The two odd tiles are opposite corners of the 5 by 5 square around 19295/24640. One fails by
    // its status; the other downloads normally and fails only when parsed.
    serveTiles([](int x, int y, httplib::Response& res) {
        if (x == 19293 && y == 24638) {
            res.status = 500;
            res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
            return true;
        }
        if (x == 19297 && y == 24642) {
            res.set_content("<html>this is no tile</html>", "text/html");
            return true;
        }
        return false;
    });
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(Settings::Set("tile.baseUrl", server.baseUrl()));
    ASSERT_TRUE(Settings::Set("tile.apiKey", kKey));
    buildMap();

    // 24 is the 25 tiles less the failed one, as the garbage tile is still built. The log
    // condition is needed too, because the failing reply may arrive last.
    ASSERT_TRUE(runUntil([&] {
        return factories[0]->built.size() == 24 && Debug::CapturedContains("19293/24638: download failed");
    }));
    // Extra frames give a wrongly repeated request time to show up before the count below.
    tickFor(0.5);

    // 25 requests of the fixed pattern, each once.
    const auto got = server.received();
    ASSERT_EQ(got.size(), 25u);
    for (const auto& r : got) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.target.substr(0, 26), "/tilezen/vector/v1/all/16/");
        ASSERT_EQ(r.params.size(), 1u);
        EXPECT_EQ(r.params[0], std::make_pair(std::string("api_key"), std::string(kKey)));
    }

    for (int x = kCentreX - 2; x <= kCentreX + 2; ++x)
        for (int y = kCentreY - 2; y <= kCentreY + 2; ++y) {
            const bool failed = x == 19293 && y == 24638;
            const bool garbage = x == 19297 && y == 24642;
            const fs::path cached = cache / cacheName(x, y);
            // Cached tiles are not requested again, so a bad reply written here would stick.
            if (failed || garbage) {
                EXPECT_FALSE(fs::exists(cached)) << x << "/" << y;
                continue;
            }
            EXPECT_EQ(readFile(cached),
                      readFile(kSamples / std::to_string(x) / (std::to_string(y) + ".json")))
                << x << "/" << y;
        }
    // The failed tile stays empty; the garbage one gets its ground and no features.
    Tile* failed = tileAt(19293, 24638);
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->Data);
    EXPECT_EQ(failed->transform()->childCount(), 0);
    Tile* garbage = tileAt(19297, 24642);
    ASSERT_NE(garbage, nullptr);
    ASSERT_TRUE(garbage->Data);
    EXPECT_EQ(garbage->Data->count(), 0u);
    EXPECT_NE(garbage->transform()->Find("map"), nullptr);
    EXPECT_TRUE(Debug::CapturedContains("19297/24642: reply is not a JSON object"));
    EXPECT_TRUE(factories[0]->builtTile(19295, 24640));

    // The key reaches the server only: never the log or the trace.
    for (const auto& line : Debug::Captured()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    for (const auto& e : Trace::Events()) EXPECT_EQ(e.details.find(kKey), std::string::npos) << e.details;
}

TEST_F(TileManagerServerTest, ARequestThatTimesOutIsAFailureAndIsNotRetried) {
    server.hang("GET", R"(/tilezen/vector/v1/all/16/.*)");
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(Settings::Set("tile.baseUrl", server.baseUrl()));
    // Must be set before the map is built, so that the request gives up quickly.
    Http::settings().timeoutSeconds = 0.3;
    // Range 0 creates the centre tile alone, hence exactly one request below.
    buildMap(0);

    ASSERT_TRUE(runUntil([&] { return Debug::CapturedContains("19295/24640: download failed"); }));
    // Leaves time for a retry to reach the server, where even an unanswered request is counted.
    tickFor(0.5);
    EXPECT_EQ(server.receivedCount(), 1u);
    Tile* tile = tileAt(kCentreX, kCentreY);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->Data);
    EXPECT_FALSE(fs::exists(cache / cacheName(kCentreX, kCentreY)));
}

}  // namespace
}  // namespace tiletest
