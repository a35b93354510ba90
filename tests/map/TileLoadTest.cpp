// Loads that fail, on the simulated clock: what counts as a tile, the retry with its growing back-off,
// the budget a retry does not touch, and a cache file that is no tile.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/JsonDocument.h"
#include "map/models/TileCheck.h"
#include "tests/map/TileManagerTestSupport.h"

namespace tiletest {
namespace {

using Kartovel::Models::TileCheck;
using Kartovel::Models::TileManagerCore;

const char* const kLayers = "buildings,roads,landuse,water";

TEST(TileCheck, AJsonObjectWithOneAskedLayerAsAFeatureCollectionIsATile) {
    struct Case {
        const char* text;
        const char* layers;
        bool tile;
    };
    const Case cases[] = {
        {R"({"roads":{"type":"FeatureCollection","features":[]}})", kLayers, true},
        {R"({"earth":{"features":[]},"water":{"features":[{}]}})", kLayers, true},
        {R"({"error":"quota exceeded"})", kLayers, false},
        {R"({"earth":{"features":[]}})", kLayers, false},  // not an asked layer
        {R"({"roads":{"features":{}}})", kLayers, false},  // features is no array
        {R"({"roads":[]})", kLayers, false},               // the layer is no collection
        {R"({"roads":{"features":[]})", kLayers, false},   // cut off
        {"<html><body>Internal Server Error</body></html>", kLayers, false},
        {"[1, 2]", kLayers, false},
        {"", kLayers, false},
        {R"({"anything":1})", "", true},  // no layers asked: any object
        {"null", "", false},
    };
    for (const Case& c : cases) {
        auto doc = JsonDocument::Parse(c.text);
        EXPECT_EQ(TileCheck::Problem(doc.get(), c.layers).empty(), c.tile) << c.text;
    }
    EXPECT_FALSE(TileCheck::Problem(nullptr, kLayers).empty());
}

TEST(TileRetry, TheBackOffDoublesFromTwoSecondsAndStopsAtSixty) {
    const double expected[] = {2, 4, 8, 16, 32, 60, 60, 60};
    for (int failures = 1; failures <= 8; ++failures)
        EXPECT_EQ(TileManagerCore::RetryDelay(failures), expected[failures - 1]) << failures;
    EXPECT_EQ(TileManagerCore::RetryDelay(1000), 60);
}

class TileLoadTest : public TileMapTest {
  protected:
    std::string centreText() const { return readFile(packagedBlock() / cacheName(kCentreX, kCentreY)); }
    std::string centreUrl() const { return tileUrl(kDefaultBase, kCentreX, kCentreY); }
    std::vector<double> requestTimes(const std::string& url) const {
        std::vector<double> out;
        for (auto& r : net->requests())
            if (r.url.rfind(url, 0) == 0) out.push_back(r.time);
        return out;
    }
    bool centreBuilt() {
        Tile* t = tileAt(kCentreX, kCentreY);
        return t && t->Data && t->transform()->Find("map") != nullptr;
    }
};

// Every kind of failed load leaves the tile bare and uncached, and the next load after the back-off
// builds it; the budget is charged once for the tile.
TEST_F(TileLoadTest, AFailedCentreTileIsBuiltWhenTheRetryAfterTwoSecondsSucceeds) {
    const std::pair<const char*, ScriptedTransport::Reply> failures[] = {
        {"HTTP 500", ScriptedTransport::Status(500, "<html>Internal Server Error</html>")},
        {"no network", ScriptedTransport::Failure("Could not resolve host: tiles.example.com")},
        {"quota reply", ScriptedTransport::Ok(R"({"error":"quota exceeded"})")},
        {"cut-off reply", ScriptedTransport::Ok(centreText().substr(0, 5000))},
    };
    for (const auto& [what, failure] : failures) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        seedCache({{kCentreX, kCentreY}});
        net->onUrl(centreUrl(),
                   std::vector<ScriptedTransport::Reply>{failure, ScriptedTransport::Ok(centreText())});
        buildMap();
        tickFor(1.9);
        EXPECT_EQ(requestTimes(centreUrl()).size(), 1u);
        EXPECT_FALSE(centreBuilt());
        EXPECT_FALSE(fs::exists(cache / cacheName(kCentreX, kCentreY)));
        EXPECT_EQ(tileAt(kCentreX, kCentreY)->loadState, Tile::LoadState::Failed);
        EXPECT_EQ(traced("failed "), std::vector<std::string>{"19295/24640"});

        tickFor(0.3);
        const auto times = requestTimes(centreUrl());
        ASSERT_EQ(times.size(), 2u);
        EXPECT_NEAR(times[1] - times[0], 2.0, kDt + 1e-9);
        EXPECT_TRUE(centreBuilt());
        EXPECT_EQ(tileAt(kCentreX, kCentreY)->loadState, Tile::LoadState::Built);
        EXPECT_EQ(readFile(cache / cacheName(kCentreX, kCentreY)), centreText());
        EXPECT_EQ(BrainC::totalTiles, 25);
        EXPECT_EQ(manager->Tiles.size(), 25u);
    }
}

TEST_F(TileLoadTest, ATileThatKeepsFailingIsAskedForAgainWithAGrowingBackOffCappedAtSixtySeconds) {
    seedCache({{kCentreX, kCentreY}});
    net->onUrl(centreUrl(), ScriptedTransport::Status(503, "busy"));
    buildMap();
    tickFor(200);
    const auto times = requestTimes(centreUrl());
    ASSERT_GE(times.size(), 8u);
    const double gaps[] = {2, 4, 8, 16, 32, 60, 60};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(times[i + 1] - times[i], gaps[i], kDt + 1e-9) << i;
    EXPECT_FALSE(centreBuilt());
    EXPECT_EQ(BrainC::totalTiles, 25);
    EXPECT_EQ(traced("create ").size(), 25u);
}

// A tile that has left the square waits for the player to come back; an unloaded or rebuilt-away tile
// is never asked for again.
TEST_F(TileLoadTest, OnlyTilesInTheSquareAreRetried) {
    const int eastX = kCentreX + 2, eastY = kCentreY;
    const std::string eastUrl = tileUrl(kDefaultBase, eastX, eastY);
    seedCache({{eastX, eastY}});
    net->onUrl(eastUrl, std::vector<ScriptedTransport::Reply>{
                            ScriptedTransport::Status(500, ""),
                            ScriptedTransport::Ok(readFile(packagedBlock() / cacheName(eastX, eastY)))});
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    tick();
    movePlayer(-50.5f, 0);  // one tile west: the east column is outside the square but still loaded
    tickFor(5.0);
    ASSERT_NE(tileAt(eastX, eastY), nullptr);
    EXPECT_EQ(requestTimes(eastUrl).size(), 1u);

    movePlayer(0, 0);  // back: the retry waiting on the tile finds it in the square again
    tickFor(2.1);
    EXPECT_EQ(requestTimes(eastUrl).size(), 2u);
    EXPECT_TRUE(tileAt(eastX, eastY)->Data);

    // A rebuild destroys every tile: a failed one's retry goes with it.
    const std::string westUrl = tileUrl(kDefaultBase, kCentreX - 2, kCentreY);
    fs::remove(cache / cacheName(kCentreX - 2, kCentreY));
    net->onUrl(westUrl, ScriptedTransport::Status(500, ""));
    manager->Latitude = 40.7558f;
    manager->Longitude = -74.0612f;
    manager->newLocation();  // the new square lies far away: its requests never complete
    tickFor(10);
    EXPECT_EQ(requestTimes(westUrl).size(), 0u);
}

// The rule holds for a reply that arrives after the map is gone, too: only a tile reaches the cache.
TEST_F(TileLoadTest, ARepliedTextThatIsNoTileIsNotCachedAfterTheMapIsGone) {
    const int x = kCentreX + 2, y = kCentreY + 2;
    seedCache({{x, y}});
    net->onUrl(tileUrl(kDefaultBase, x, y), ScriptedTransport::Ok(R"({"error":"quota exceeded"})", 2.0));
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    tick();
    ObjectRef<TileManagerKel> map(manager);
    Destroy(manager->gameObject());  // the scene is left
    tickFor(0.5);
    ASSERT_FALSE(map);
    tickFor(2.0);
    EXPECT_FALSE(fs::exists(cache / cacheName(x, y)));
    EXPECT_TRUE(Debug::CapturedContains("reply is no tile"));
}

TEST_F(TileLoadTest, ACachedFileThatIsNoTileIsDroppedAndFetchedAgain) {
    seedCache({{kCentreX, kCentreY}});
    const fs::path poisoned = cache / cacheName(kCentreX, kCentreY);
    writeFile(poisoned, R"({"error":"quota exceeded"})");
    net->onUrl(centreUrl(), ScriptedTransport::Ok(centreText(), 0.5));
    buildMap();
    tick();
    EXPECT_TRUE(Debug::CapturedContains("19295/24640: cache file is no tile"));
    EXPECT_FALSE(fs::exists(poisoned));
    EXPECT_EQ(requestTimes(centreUrl()).size(), 1u);
    EXPECT_FALSE(centreBuilt());

    tickFor(0.6);
    EXPECT_TRUE(centreBuilt());
    EXPECT_EQ(readFile(poisoned), centreText());
    for (auto* f : factories) EXPECT_TRUE(f->builtTile(kCentreX, kCentreY));
    EXPECT_EQ(BrainC::totalTiles, 25);
}

}  // namespace
}  // namespace tiletest
