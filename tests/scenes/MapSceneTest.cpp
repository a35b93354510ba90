// The map scene on a first run with no network: the packaged block is copied into the cache and the
// map around the start point is built from it; tiles whose data come late still get their animals and
// pickups.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "creatures/EnemyMapAI.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WorkerPool.h"
#include "map/location/BrainC.h"
#include "map/models/Tile.h"
#include "map/models/TileManagerKel.h"
#include "scenes/SceneRegistry.h"
#include "services/staticV.h"
#include "tests/support/ScriptedTransport.h"

namespace {

namespace fs = std::filesystem;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using Kartovel::Models::TileManagerKel;

// Loads the whole map scene by name over an empty temporary folder. Unlike the tile manager
// fixture it seeds no cache: the scene has to fill it, and that is part of what is tested.
class MapSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Settings::Reset();
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-mapscene-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        AppPaths::SetPersistentDataPath(root / "data");
        WorkerPool::setInline(true);
        net = std::make_shared<ScriptedTransport>();  // no scripts: any request would fail
        Http::setTransport(net);
        BrainC::totalTiles = 0;
        // The tests load SceneMap by name, so the scenes have to be registered first.
        RegisterGameScenes();
    }
    void TearDown() override {
        Engine::reset();
        Http::setTransport(nullptr);
        WorkerPool::setInline(false);
        AppPaths::Reset();
        BrainC::totalTiles = 0;
        // The spawn numbers set by the late-data test are static and would otherwise carry over
        // into the next test.
        staticV::resetForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::shared_ptr<ScriptedTransport> net;
};

TEST_F(MapSceneTest, FirstRunBuildsTheStartSquareFromTheSeededCacheWithoutNetwork) {
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneMap"));
    // Ten frames are half a second of simulated time, enough for the square because nothing waits
    // for a download.
    for (int i = 0; i < 10; ++i) Engine::instance().tick(0.05);

    // A request here would mean that a tile of the start square was not found in the cache.
    EXPECT_TRUE(net->requests().empty());
    EXPECT_TRUE(fs::exists(root / "CachedTileData" / "16" / "buildings_roads_landuse_water_19295_24640"));
    auto* manager = FindObjectOfType<TileManagerKel>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CenterTms, Vector2d(19295, 24640));
    EXPECT_EQ(manager->Tiles.size(), 25u);
    EXPECT_EQ(BrainC::totalTiles, 25);
    // The count alone would also accept empty tiles, so each one must have its data and its ground
    // child "map".
    for (auto& [key, ref] : manager->Tiles) {
        Tile* tile = ref.get();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->Data) << tile->name();
        EXPECT_NE(tile->transform()->Find("map"), nullptr) << tile->name();
    }
}

// Animals and pickups under the spawner of one tile.
struct Spawns {
    int animals = 0, pickups = 0;
};
// Gives zeros for a null tile or one without a spawner, so the caller fails on its counts and not
// on a null pointer. Any child without an EnemyMapAI counts as a pickup, so a new kind of child
// under the spawner would raise that number.
Spawns spawnsOn(Tile* tile) {
    Spawns n;
    Transform* spawner = tile ? tile->transform()->Find("Map Spawner(Clone)") : nullptr;
    if (!spawner) return n;
    for (Transform* c : spawner->children()) {
        if (c->gameObject()->GetComponent<EnemyMapAI>())
            ++n.animals;
        else
            ++n.pickups;
    }
    return n;
}

TEST_F(MapSceneTest, TilesWhoseDataComeSixSecondsLateStillGetTheirAnimalsAndPickups) {
    // The packaged block but for two tiles on land, which the tile service sends 6 s late.
    const fs::path assets = root / "assets";
    const fs::path block = fs::path(FENWISP_SOURCE_DIR) / "assets" / "defaultZone(3)";
    fs::create_directories(assets / "defaultZone(3)");
    // Both lie in the row north of the start tile, one column to the west and one to the east, so
    // they belong to the start square.
    const std::pair<int, int> late[] = {{19294, 24639}, {19296, 24639}};
    auto nameOf = [](int x, int y) {
        return "buildings_roads_landuse_water_" + std::to_string(x) + "_" + std::to_string(y);
    };
    // Works on a copy, since the two late files are deleted below and the source folder must keep
    // them.
    for (const auto& e : fs::directory_iterator(block))
        fs::copy_file(e.path(), assets / "defaultZone(3)" / e.path().filename());
    for (auto [x, y] : late) {
        std::ifstream f(block / nameOf(x, y), std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        // Without its file the tile can't come from the cache and has to be requested. The reply
        // carries the same text, so lateness is the only difference.
        fs::remove(assets / "defaultZone(3)" / nameOf(x, y));
        net->onUrl("https://tiles.example.com/tilezen/vector/v1/all/16/" + std::to_string(x) + "/" +
                       std::to_string(y) + ".json",
                   ScriptedTransport::Ok(text.str(), 6.0));
    }
    // Has to come before the scene loads, because the first run fills the cache from this folder.
    // The spawn numbers are set ahead of the load as well.
    AppPaths::SetStreamingAssetsPath(assets);
    staticV::enemyToSpawn = 30;
    staticV::partsToSpawn = 20;

    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneMap"));
    // The replies arrive after 6 s, which leaves about 9 s for building the two tiles and filling
    // them.
    for (int i = 0; i < 300; ++i) Engine::instance().tick(0.05);  // 15 s

    auto* manager = FindObjectOfType<TileManagerKel>();
    ASSERT_NE(manager, nullptr);
    for (auto [x, y] : late) {
        // operator[] adds an empty entry for a missing key, so a tile that was never created shows
        // up as null in the next check.
        Tile* tile = manager->Tiles[Vector2d(x, y)].get();
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->Data) << x << "/" << y;
        // Dense blocks: the probes that land on roofs place nothing.
        const Spawns n = spawnsOn(tile);
        // The limits are well below the 30 animals and 20 pickups asked for, which leaves room for
        // probes that place nothing, yet a tile that was skipped or barely filled still fails.
        EXPECT_GT(n.animals, 12) << x << "/" << y;
        EXPECT_GT(n.pickups, 5) << x << "/" << y;
    }
}

}  // namespace
