// The map scene on a first run with no network: the packaged block is copied into the cache and the
// map around the start point is built from it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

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
#include "tests/support/ScriptedTransport.h"

namespace {

namespace fs = std::filesystem;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using Kartovel::Models::TileManagerKel;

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
        // Only the path is set; neither the folder nor a cached tile exists yet, which is what
        // makes this a first run.
        AppPaths::SetPersistentDataPath(root / "data");
        WorkerPool::setInline(true);
        net = std::make_shared<ScriptedTransport>();  // no scripts: any request would fail
        Http::setTransport(net);
        BrainC::totalTiles = 0;
        RegisterGameScenes();
    }
    void TearDown() override {
        // The engine is reset while the transport and paths are still set, and the folder is
        // removed last, after the scene's objects are gone.
        Engine::reset();
        Http::setTransport(nullptr);
        WorkerPool::setInline(false);
        AppPaths::Reset();
        BrainC::totalTiles = 0;
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::shared_ptr<ScriptedTransport> net;
};

TEST_F(MapSceneTest, FirstRunBuildsTheStartSquareFromTheSeededCacheWithoutNetwork) {
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneMap"));
    // Ten frames make half a second of game time, in which the cache has to be filled and the
    // tiles built.
    for (int i = 0; i < 10; ++i) Engine::instance().tick(0.05);

    // A tile not found in the cache would have to come from the network, so an empty list shows
    // that the copied files were enough.
    EXPECT_TRUE(net->requests().empty());
    EXPECT_TRUE(fs::exists(root / "CachedTileData" / "16" / "buildings_roads_landuse_water_19295_24640"));
    auto* manager = FindObjectOfType<TileManagerKel>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CenterTms, Vector2d(19295, 24640));
    // Five by five tiles around the centre, counted both in the manager's table and in the static
    // total that SetUp cleared.
    EXPECT_EQ(manager->Tiles.size(), 25u);
    EXPECT_EQ(BrainC::totalTiles, 25);
    for (auto& [key, ref] : manager->Tiles) {
        Tile* tile = ref.get();
        ASSERT_NE(tile, nullptr);
        // Data shows that the tile got its content, and the "map" child that the ground was built
        // on it.
        EXPECT_TRUE(tile->Data) << tile->name();
        EXPECT_NE(tile->transform()->Find("map"), nullptr) << tile->name();
    }
}

}  // namespace
