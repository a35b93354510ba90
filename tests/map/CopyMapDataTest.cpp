// First-run seeding of the tile cache: the packaged block, the marker, resuming after a failed read,
// and the older folder copy.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "map/helpers/GM.h"
#include "map/location/CopyData.h"
#include "map/location/CopyMapData.h"
#include "tests/map/TileManagerTestSupport.h"

namespace tiletest {
namespace {

using Kartovel::Helpers::GM;

// Prefix of the scripted asset requests. A file is asked for as this prefix, then "16/", then its
// name, and requestedNames relies on that shape.
const char* const kPacked = "http://assets.local/";

class CopyMapDataTest : public TileMapTest {
  protected:
    // Packed assets answer every block file with the packaged text.
    void servePacked() {
        // Five columns by five rows, so 25 answers. Registering them again replaces an answer
        // scripted earlier for the same file, which the failed-read test uses to let the second
        // run succeed.
        for (int x = 19293; x <= 19297; ++x)
            for (int y = 24638; y <= 24642; ++y)
                net->onUrl(std::string(kPacked) + "16/" + cacheName(x, y),
                           ScriptedTransport::Ok(readFile(packagedBlock() / cacheName(x, y)), 0.05));
    }
    // The path is set after AddComponent but before any tick, so the component must not read it
    // until its first tick. An empty path stands for a plain folder and leads to no requests.
    CopyMapData* seeder(const std::string& assets = kPacked) {
        auto* c = GameObject::Create("CopyData")->AddComponent<CopyMapData>();
        c->streamingAssetsPath = assets;
        return c;
    }
    // The cap of 2000 ticks turns a routine that never ends into a failed assertion instead of a
    // hanging test.
    bool runUntilFinished(CopyMapData* c) {
        for (int i = 0; i < 2000 && !c->finished; ++i) tick();
        return c->finished;
    }
    // Cuts the prefix and the three characters of "16/" from each URL. The request list keeps
    // growing through a test, so comparing it whole only works while nothing earlier in that test
    // has made requests.
    std::vector<std::string> requestedNames() const {
        std::vector<std::string> out;
        for (auto& r : net->requests()) out.push_back(r.url.substr(std::string(kPacked).size() + 3));
        return out;
    }
};

TEST_F(CopyMapDataTest, PackagedBlockCoversTheDefaultStartAndReadsAsTiles) {
    const Vector2d start = GM::MetersToTile(
        GM::LatLonToMeters(Settings::GetFloat("start.latitude"), Settings::GetFloat("start.longitude")), 16);
    // The packaged block has to surround the configured start, so changing the start settings to a
    // point in another tile fails here.
    EXPECT_EQ(start, Vector2d(kCentreX, kCentreY));
    auto names = Files::List(packagedBlock());
    ASSERT_TRUE(names);
    // Together with the loop below, which reads 25 distinct names, this count means the folder
    // holds the block and no stray entry.
    EXPECT_EQ(names->size(), 25u);
    for (int x = 19293; x <= 19297; ++x)
        for (int y = 24638; y <= 24642; ++y) {
            auto doc = JsonDocument::Parse(readFile(packagedBlock() / cacheName(x, y)));
            EXPECT_TRUE(doc->ok()) << x << "/" << y;
            for (const char* layer : {"buildings", "roads", "landuse", "water"})
                EXPECT_TRUE((*doc)[layer].has("features")) << x << "/" << y << " " << layer;
        }
}

TEST_F(CopyMapDataTest, CopyOrderIsInnerSquareThenRingAndTheMarkerIsWrittenLast) {
    // Built without a GameObject or a map: the names must be available before the component ever
    // runs.
    CopyMapData probe;
    const auto order = probe.BlockFileNames();
    ASSERT_EQ(order.size(), 25u);
    // Column by column, y rising within each x. The inner 3 by 3 square fills indices 0 to 8, so
    // index 3 is the first of x 19295. The ring follows: all five of x 19293 at 9 to 13, then only
    // the top and bottom rows of the inner columns, and x 19297 at 20 to 24.
    EXPECT_EQ(order[0], cacheName(19294, 24639));
    EXPECT_EQ(order[2], cacheName(19294, 24641));
    EXPECT_EQ(order[3], cacheName(19295, 24639));
    EXPECT_EQ(order[8], cacheName(19296, 24641));
    EXPECT_EQ(order[9], cacheName(19293, 24638));
    EXPECT_EQ(order[14], cacheName(19294, 24638));
    EXPECT_EQ(order[15], cacheName(19294, 24642));
    EXPECT_EQ(order[24], cacheName(19297, 24642));
    EXPECT_EQ(probe.MarkerFileName(), cacheName(19294, 24640));

    servePacked();
    CopyMapData* c = seeder();
    ASSERT_TRUE(runUntilFinished(c));
    std::vector<std::string> expected;
    // The marker sits at index 1 of the list but is requested last, so its presence in the cache
    // tells that the other 24 were written.
    for (const auto& n : order)
        if (n != probe.MarkerFileName()) expected.push_back(n);
    expected.push_back(probe.MarkerFileName());
    EXPECT_EQ(requestedNames(), expected);
    for (const auto& n : order) EXPECT_EQ(readFile(cache / n), readFile(packagedBlock() / n)) << n;
}

TEST_F(CopyMapDataTest, MarkerPresentCopiesNothingAndPartialBlockIsWrittenAgain) {
    // Any text will do: the marker counts by being there, not by what it holds.
    writeFile(cache / cacheName(19294, 24640), "seeded before");
    servePacked();
    CopyMapData* c = seeder();
    ASSERT_TRUE(runUntilFinished(c));
    EXPECT_TRUE(net->requests().empty());
    EXPECT_FALSE(fs::exists(cache / cacheName(19295, 24640)));
    EXPECT_NEAR(Time::timeAsDouble, 0.1, 1e-6);  // the routine's closing wait

    // Some files but no marker: the whole block again, replacing what is there.
    fs::remove(cache / cacheName(19294, 24640));
    // This file must be replaced, unlike in the folder copy, which keeps what it finds.
    writeFile(cache / cacheName(19295, 24640), "stale");
    CopyMapData* again = seeder();
    ASSERT_TRUE(runUntilFinished(again));
    EXPECT_EQ(net->requests().size(), 25u);
    EXPECT_EQ(readFile(cache / cacheName(19295, 24640)), readFile(packagedBlock() / cacheName(19295, 24640)));
}

TEST_F(CopyMapDataTest, FailedReadWritesNothingForItAndLeavesTheBlockUnmarked) {
    servePacked();
    // Must come after servePacked, whose answer for this file it overrides. The file is index 6 of
    // the order, so many reads still follow the failure.
    net->onUrl(std::string(kPacked) + "16/" + cacheName(19296, 24639),
               ScriptedTransport::Failure("unexpected end of the archive"));
    CopyMapData* c = seeder();
    ASSERT_TRUE(runUntilFinished(c));
    EXPECT_FALSE(fs::exists(cache / cacheName(19296, 24639)));
    EXPECT_FALSE(fs::exists(cache / cacheName(19294, 24640)));  // the marker
    EXPECT_EQ(net->requests().size(), 24u);                     // every file but the marker was tried
    // The last file of the ring, index 24, arrives although index 6 failed: one bad read does not
    // stop the rest.
    EXPECT_TRUE(fs::exists(cache / cacheName(19297, 24642)));

    // The next start seeds again and completes the block.
    servePacked();
    CopyMapData* next = seeder();
    ASSERT_TRUE(runUntilFinished(next));
    for (const auto& n : next->BlockFileNames()) EXPECT_TRUE(fs::exists(cache / n)) << n;
}

TEST_F(CopyMapDataTest, PlainAssetFolderIsLeftToTheFolderCopy) {
    CopyMapData* c = seeder("");  // the packaged-assets folder itself
    ASSERT_TRUE(runUntilFinished(c));
    EXPECT_TRUE(net->requests().empty());
    EXPECT_TRUE(fs::is_directory(cache));
    // With no marker left behind, a later start from packed assets would still seed the block.
    EXPECT_FALSE(fs::exists(cache / c->MarkerFileName()));
}

TEST_F(CopyMapDataTest, FolderCopyAddsMissingFilesAndNeverOverwrites) {
    writeFile(cache / cacheName(19295, 24640), "kept");
    GameObject::Create("CopyData")->AddComponent<CopyData>();
    // One tick is enough, as the folder copy finishes within it, while the block seeder needs
    // many.
    tick();
    auto names = Files::List(cache);
    ASSERT_TRUE(names);
    // One file kept and 24 added.
    EXPECT_EQ(names->size(), 25u);
    EXPECT_EQ(readFile(cache / cacheName(19295, 24640)), "kept");
    EXPECT_EQ(readFile(cache / cacheName(19293, 24638)), readFile(packagedBlock() / cacheName(19293, 24638)));
    EXPECT_TRUE(Debug::CapturedContains("copydata: path exists, do nothing"));
    EXPECT_TRUE(Debug::CapturedContains("copydata: exists dont overwrite"));

    // A fresh cache folder is made first.
    fs::remove_all(root / "CachedTileData");
    // Drops the first copy's log lines, so the next check can only be met by the second copy.
    Debug::ClearCaptured();
    GameObject::Create("CopyData")->AddComponent<CopyData>();
    tick();
    EXPECT_TRUE(Debug::CapturedContains("copydata: create directory path"));
    EXPECT_EQ(Files::List(cache)->size(), 25u);
}

// The seed follows the map's factory list: a map drawing other layers finds the block under its own
// names and builds the start square with no network, from either seeder.
TEST_F(CopyMapDataTest, TheSeedTakesTheMapsCacheFolderAndLayerNames) {
    // With more factories than names, the extra ones repeat the last name.
    auto buildMapOf = [&](const std::vector<std::string>& layers) {
        buildMap();
        for (size_t i = 0; i < factories.size(); ++i)
            factories[i]->layer = i < layers.size() ? layers[i] : layers.back();
        return manager;
    };
    // Only the file name follows the map's layers; the text inside stays that of the packaged
    // tile.
    auto otherName = [](int x, int y) {
        return "roads_water_earth_" + std::to_string(x) + "_" + std::to_string(y);
    };

    // The folder copy, made before the map as the scenes make it.
    GameObject* seed = GameObject::Create("CopyData");
    auto* folderCopy = seed->AddComponent<CopyData>();
    TileManagerKel* map = buildMapOf({"roads", "water", "earth"});
    // Linked before the first tick, since the copy takes its target names from this map.
    folderCopy->tileManager = map;
    tick();
    EXPECT_EQ(map->_tileLayers, "roads,water,earth");
    for (int x = 19293; x <= 19297; ++x)
        for (int y = 24638; y <= 24642; ++y) {
            EXPECT_EQ(readFile(cache / otherName(x, y)), readFile(packagedBlock() / cacheName(x, y))) << x;
            EXPECT_FALSE(fs::exists(cache / cacheName(x, y)));
        }
    EXPECT_TRUE(net->requests().empty());
    // Copy and map ran in the same tick, the copy first, so the whole start square was already in
    // the cache when the map looked for it.
    EXPECT_EQ(factories[0]->built.size(), 25u);

    // The block read from packed assets lands under the same names, the marker included.
    fs::remove_all(cache);
    // The folder copy also wrote the marker tile under its new name. Without emptying the cache
    // first, the seeder would take the block as done and request nothing.
    servePacked();
    CopyMapData* blockCopy = seeder();
    blockCopy->tileManager = map;
    // Appending a name and normalising makes the comparison ignore a trailing separator.
    EXPECT_EQ((blockCopy->CacheFolder() / "f").lexically_normal(), cache / "f");
    EXPECT_EQ(blockCopy->MarkerFileName(), otherName(19294, 24640));
    ASSERT_TRUE(runUntilFinished(blockCopy));
    // The packaged names are read, the marker tile last.
    std::vector<std::string> expected;
    // Compared with the packaged name here, because MarkerFileName now gives the renamed one,
    // which never occurs in BlockFileNames.
    for (const auto& n : blockCopy->BlockFileNames())
        if (n != cacheName(19294, 24640)) expected.push_back(n);
    expected.push_back(cacheName(19294, 24640));
    EXPECT_EQ(requestedNames(), expected);
    for (int x = 19293; x <= 19297; ++x)
        for (int y = 24638; y <= 24642; ++y)
            EXPECT_TRUE(fs::exists(cache / otherName(x, y))) << x << "/" << y;
}

}  // namespace
}  // namespace tiletest
