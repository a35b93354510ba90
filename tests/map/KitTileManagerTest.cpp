// The kit's three tile managers on the simulated clock: their requests, layers and cache files, no
// tile budget, the fixed square of the plain manager, per-frame recentring of the following ones.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "map/models/CachedDynamicTileManager.h"
#include "map/models/DynamicTileManager.h"
#include "map/models/TileManager.h"
#include "tests/map/TileManagerTestSupport.h"

namespace tiletest {
namespace {

using Kartovel::Models::CachedDynamicTileManager;
using Kartovel::Models::DynamicTileManager;
using Kartovel::Models::TileManager;

const char* const kLegacyBase = "https://legacy-tiles.example.com";
const char* const kKey = "legacy-S3cr3tK";
// Both layers are there but empty, as the tests only look at which tiles reach the factories and
// need no geometry.
const char* const kReply = R"({"buildings": {"features": []}, "roads": {"features": []}})";

// The expected address, with layers joined by commas and the key unmasked, as the transport sees
// it; the log must show the masked form.
std::string legacyUrl(const std::string& layers, int x, int y) {
    return std::string(kLegacyBase) + "/legacy/vector/v1/" + layers + "/16/" + std::to_string(x) + "/" +
           std::to_string(y) + ".json?api_key=" + kKey;
}

enum class Kind { Plain, Dynamic, Cached };

class KitTileManagerTest : public TileMapTest {
  protected:
    void SetUp() override {
        TileMapTest::SetUp();
        ASSERT_TRUE(Settings::Set("legacyTile.apiKey", kKey));
    }

    // A map root with the given manager, the ground plug-in and one recording factory per layer.
    TileManager* buildKit(Kind kind, const std::vector<std::string>& layers, int range = 1) {
        // Nothing ticks in here, so the range, the player and the factories are all in place
        // before the caller's first frame.
        player = GameObject::Create("Player");
        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        GameObject* mapRoot = GameObject::Create("Map");
        switch (kind) {
            case Kind::Plain:
                kit = mapRoot->AddComponent<TileManager>();
                break;
            case Kind::Dynamic:
                kit = mapRoot->AddComponent<DynamicTileManager>();
                break;
            case Kind::Cached:
                kit = mapRoot->AddComponent<CachedDynamicTileManager>();
                break;
        }
        kit->Range = range;
        // The cast gives null for the plain manager, which has no player to follow.
        if (auto* dynamic = dynamic_cast<DynamicTileManager*>(kit)) dynamic->_player = player;
        mapRoot->AddComponent<Kartovel::Models::Plugins::MapImagePlugin>();
        // A test may build several maps in turn, and the old pointers belong to objects of the map
        // before.
        factories.clear();
        for (const std::string& layer : layers) {
            GameObject* f = GameObject::Create(layer + " factory", mapRoot->transform());
            auto* rec = f->AddComponent<RecordingFactory>();
            rec->layer = layer;
            factories.push_back(rec);
        }
        return kit;
    }
    // Looks the tile up with find, since operator[] would add an empty entry for a missing tile
    // and spoil later counts of Tiles.
    Tile* kitTile(int x, int y) const {
        auto it = kit->Tiles.find(Vector2d(x, y));
        return it == kit->Tiles.end() ? nullptr : it->second.get();
    }

    TileManager* kit = nullptr;
};

TEST_F(KitTileManagerTest, RequestsLayersAndCachePerManager) {
    struct Case {
        const char* name;
        Kind kind;
        std::vector<std::string> layers;
        const char* requestLayers;
        const char* cachePrefix;  // null: the manager keeps no cache
    };
    // The dynamic case names "roads" twice: the request must hold each layer once, in the order
    // first seen.
    const Case cases[] = {
        {"plain", Kind::Plain, {"buildings", "roads"}, "buildings,roads", nullptr},
        {"dynamic", Kind::Dynamic, {"roads", "water", "roads"}, "roads,water", nullptr},
        {"cached", Kind::Cached, {"buildings", "roads"}, "buildings,roads", "buildings_roads_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each round first closes what is open
        // and then starts afresh. The framework's own TearDown closes the last round.
        TearDown();
        SetUp();
        // The reply takes 0.2 s, so the checks after the first tick see tiles that are still
        // waiting, and the 0.3 s further down are enough for it to arrive.
        net->onHost("legacy-tiles.example.com", ScriptedTransport::Ok(kReply, 0.2));
        buildKit(c.kind, c.layers);
        tick();

        EXPECT_EQ(kit->_tileLayers, c.requestLayers);
        std::vector<std::string> expected;
        // Columns are the outer loop and rows the inner one. The lists are compared in order, so a
        // change in the order of requests fails too.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                expected.push_back(legacyUrl(c.requestLayers, kCentreX + dx, kCentreY + dy));
        std::vector<std::string> sent;
        for (const auto& r : net->requests()) sent.push_back(r.url);
        EXPECT_EQ(sent, expected);
        // No tile budget and no spawner: the tiles hold nothing until their reply.
        EXPECT_EQ(BrainC::totalTiles, 0);
        ASSERT_NE(kitTile(kCentreX, kCentreY), nullptr);
        EXPECT_EQ(kitTile(kCentreX, kCentreY)->transform()->childCount(), 0);
        EXPECT_EQ(kitTile(kCentreX, kCentreY)->name(), "tile 19295-24640");

        tickFor(0.3);
        for (auto* f : factories) EXPECT_TRUE(f->builtTile(kCentreX + 1, kCentreY - 1));
        EXPECT_NE(kitTile(kCentreX, kCentreY)->transform()->Find("map"), nullptr);
        if (c.cachePrefix) {
            // The file name joins the layers with underscores where the request uses commas, and
            // the reply is stored byte for byte.
            EXPECT_EQ(readFile(cache / (std::string(c.cachePrefix) + "19296_24639")), kReply);
            // Appending an empty path adds a trailing separator, and path comparison takes that
            // into account, so the folder must end with one.
            EXPECT_EQ(static_cast<CachedDynamicTileManager*>(kit)->CacheFolderPath, cache / "");
        } else {
            EXPECT_FALSE(fs::exists(root / "CachedTileData"));
        }
        // The address goes to the log with its key left out.
        const std::string shown = std::string(kLegacyBase) + "/legacy/vector/v1/" + c.requestLayers +
                                  "/16/19295/24640.json?api_key=***";
        // The two uncached managers must log the masked address. For the cached one only the
        // absence of the key is checked.
        if (c.kind == Kind::Cached)
            EXPECT_FALSE(Debug::CapturedContains(kKey));
        else
            EXPECT_TRUE(Debug::CapturedContains(shown));
        for (const auto& line : Debug::Captured()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
}

TEST_F(KitTileManagerTest, CachedManagerReadsItsFilesAndDownloadsOnlyTheRest) {
    fs::create_directories(cache);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) {
                // Eight of the nine files are written and the centre is left out. The temporary
                // stream closes at the end of the statement, so each file is complete before the
                // manager reads it.
                std::ofstream(cache / ("buildings_roads_" + std::to_string(kCentreX + dx) + "_" +
                                       std::to_string(kCentreY + dy)))
                    << kReply;
            }
    net->onHost("legacy-tiles.example.com", ScriptedTransport::Ok(kReply));
    buildKit(Kind::Cached, {"buildings", "roads"});
    tick();
    ASSERT_EQ(net->requests().size(), 1u);
    EXPECT_EQ(net->requests()[0].url, legacyUrl("buildings,roads", kCentreX, kCentreY));
    tick();
    // Eight tiles from files and one from the network must all reach the factory.
    EXPECT_EQ(factories[0]->built.size(), 9u);
    // The downloaded tile has filled the gap in the cache, so a later run would find it there.
    EXPECT_EQ(readFile(cache / "buildings_roads_19295_24640"), kReply);
}

TEST_F(KitTileManagerTest, FailedDownloadIsLoggedWithoutTheKeyAndLeavesTheTileEmpty) {
    net->onUrl(legacyUrl("roads", kCentreX, kCentreY), ScriptedTransport::Status(500, "oops"));
    // Range 0 leaves only the centre tile, so a single request and a single failure are expected.
    buildKit(Kind::Plain, {"roads"}, 0);
    tickFor(0.2);
    EXPECT_TRUE(Debug::CapturedContains("Error fetching -> " + std::string(kLegacyBase) +
                                        "/legacy/vector/v1/roads/16/19295/24640.json?api_key=***"));
    ASSERT_NE(kitTile(kCentreX, kCentreY), nullptr);
    // The tile itself stays in the map after the failure, but the body of the error reply is not
    // taken as its data.
    EXPECT_FALSE(kitTile(kCentreX, kCentreY)->Data);
    // Still one request after 0.2 s: the failed download was not tried again in that time.
    EXPECT_EQ(net->requests().size(), 1u);
}

TEST_F(KitTileManagerTest, PlainManagerNeverCreatesATileAfterTheStart) {
    // The replies never come, so the trace depends only on the creation of tiles.
    net->onHost("legacy-tiles.example.com", ScriptedTransport::Never());
    buildKit(Kind::Plain, {"roads"});
    tick();
    EXPECT_EQ(traced("create ").size(), 9u);
    // The moves go from just outside the centre tile to ten tiles away, and none of them may
    // change the square of nine tiles or its centre.
    for (float x : {60.f, 250.f, 1000.f}) {
        movePlayer(x, -x);
        tickFor(0.5);
    }
    EXPECT_EQ(traced("create ").size(), 9u);
    EXPECT_EQ(kit->Tiles.size(), 9u);
    EXPECT_EQ(kit->CenterTms, Vector2d(kCentreX, kCentreY));
}

TEST_F(KitTileManagerTest, DynamicManagerRecentresInTheFrameThePlayerLeavesAndFollowsOneTilePerFrame) {
    net->onHost("legacy-tiles.example.com", ScriptedTransport::Never());
    auto* dynamic = static_cast<DynamicTileManager*>(buildKit(Kind::Dynamic, {"roads"}));
    tick();
    EXPECT_EQ(dynamic->_removeAfter, 3);
    // The zone reaches 50 to each side of the centre, so the move to 50.5 below has only just left
    // it.
    EXPECT_EQ(dynamic->_centerCollider, Rect(-50, -50, 100, 100));

    movePlayer(50.5f, 0);
    tick();
    EXPECT_EQ(dynamic->CenterTms, Vector2d(kCentreX + 1, kCentreY));
    // One step east adds the column at kCentreX + 2, three tiles, to the nine from the start.
    EXPECT_EQ(traced("create ").size(), 12u);

    // Three tiles south: one step per frame, the unload rule applied at each.
    movePlayer(50.5f, -300.5f);
    // The zone moves 100 units a frame. After three steps it covers z from -350 to -250, which
    // holds -300.5, so the fourth tick must leave the centre alone.
    for (int step = 1; step <= 3; ++step) {
        tick();
        EXPECT_EQ(dynamic->CenterTms, Vector2d(kCentreX + 1, kCentreY + step)) << step;
    }
    tick();
    EXPECT_EQ(dynamic->CenterTms, Vector2d(kCentreX + 1, kCentreY + 3));
    // Tiles may stay up to three steps away, counted along both axes together, which matches
    // _removeAfter. The corners of the loaded square are two steps away and therefore never
    // removed.
    for (auto& [key, ref] : dynamic->Tiles)
        EXPECT_LE(std::abs(key.x - (kCentreX + 1)) + std::abs(key.y - (kCentreY + 3)), 3) << label(key);
    // Equal counts show that a tile dropped from the map also loses its scene object.
    EXPECT_EQ(liveTileObjects(), dynamic->Tiles.size());
    EXPECT_EQ(BrainC::totalTiles, 0);
}

}  // namespace
}  // namespace tiletest
