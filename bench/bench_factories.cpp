// The Lower Manhattan 5 x 5 block from the tile cache to every mesh of the road, landuse and water
// factories (as the map scene runs them: roads and water merged with colliders, landuse per feature),
// against a bare parse of the same bytes; also the map scene's whole plug-in set, and the three
// factories alone on parsed tiles. ratio_to_bare_parse is run time over parse time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/MeshFilter.h"
#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/factories/WaterFactory.h"
#include "map/helpers/GM.h"
#include "map/location/BrainC.h"
#include "map/models/MapImagePlugin.h"
#include "map/models/Tile.h"
#include "map/models/TileManagerKel.h"
#include "scenes/MapLayerStyles.h"
#include "scenes/MapScene.h"
#include "scenes/MapSceneLayerStub.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using Kartovel::Models::TileManagerKel;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Factories::RoadFactory;
using Kartovel::Models::Factories::WaterFactory;

struct TileText {
    int x, y;
    std::string text;
};

fs::path blockFolder() {
    return fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
}

const std::vector<TileText>& texts() {
    static const std::vector<TileText> all = [] {
        std::vector<TileText> out;
        for (int x = 19293; x <= 19297; ++x)
            for (int y = 24638; y <= 24642; ++y) {
                std::ifstream in(blockFolder() / ("buildings_roads_landuse_water_" + std::to_string(x) + "_" +
                                                  std::to_string(y)),
                                 std::ios::binary);
                std::stringstream s;
                s << in.rdbuf();
                out.push_back({x, y, s.str()});
            }
        return out;
    }();
    return all;
}

size_t blockBytes() {
    size_t n = 0;
    for (auto& t : texts()) n += t.text.size();
    return n;
}

const fs::path& dataFolder() {
    static const fs::path data = [] {
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-bench-factories-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        const fs::path root = tmpl;
        fs::create_directories(root / "data");
        fs::create_directories(root / "CachedTileData" / "16");
        for (auto& e : fs::directory_iterator(blockFolder()))
            fs::copy_file(e.path(), root / "CachedTileData" / "16" / e.path().filename());
        return root / "data";
    }();
    return data;
}

double bareParseSeconds() {
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    docs.reserve(texts().size());
    const auto t0 = Clock::now();
    for (const auto& t : texts()) docs.push_back(JsonDocument::Parse(t.text));
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(docs.data());
    return s;
}

double bareParseBaseline() {
    static const double best = [] {
        double b = 1e9;
        for (int i = 0; i < 7; ++i) b = std::min(b, bareParseSeconds());
        return b;
    }();
    return best;
}

void setUp() {
    static bool once = [] {
        InstallEngineModules();
        Debug::SetMuted(true);
        return true;
    }();
    (void)once;
    AppPaths::SetPersistentDataPath(dataFolder());
    WorkerPool::setInline(true);
}

size_t meshCount() {
    size_t n = 0;
    for (auto& o : Engine::instance().objects())
        if (o->GetComponent<MeshFilter>()) ++n;
    return n;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bareParseSeconds());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->UseManualTime();

void addRoadLanduseWater(GameObject* root) {
    auto* roads = root->AddComponent<RoadFactory>();
    roads->FactorySettings = MapLayerStyles::Roads();
    roads->MergeMeshes = roads->AddMeshCollider = true;
    auto* landuse = root->AddComponent<LanduseFactory>();
    landuse->FactorySettings = MapLayerStyles::Landuse();
    landuse->AddMeshCollider = true;
    auto* water = root->AddComponent<WaterFactory>();
    water->FactorySettings = MapLayerStyles::Water();
    water->MergeMeshes = water->AddMeshCollider = true;
}

// The ground, the buildings slot (drawing nothing, for the cache names) and the three factories.
void threeFactories(GameObject* root) {
    root->AddComponent<Kartovel::Models::Plugins::MapImagePlugin>();
    GameObject::Create("buildings", root->transform())->AddComponent<MapSceneLayerStub>()->layer =
        "buildings";
    addRoadLanduseWater(GameObject::Create("factories", root->transform()));
}

void sceneSet(GameObject* root) {
    AddMapPlugins(root, false);
}

// Cache read, parse and the plug-ins for all 25 tiles in one frame.
void cacheToMeshes(benchmark::State& state, void (*plugins)(GameObject*)) {
    setUp();
    double spent = 0;
    size_t meshes = 0;
    for (auto _ : state) {
        Engine::reset();
        BrainC::totalTiles = 0;
        GameObject* player = GameObject::Create("Player");
        GameObject* root = GameObject::Create("Map");
        auto* manager = root->AddComponent<TileManagerKel>();
        manager->Range = 2;
        manager->_player = player;
        plugins(root);
        const auto t0 = Clock::now();
        Engine::instance().tick(0.02);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
        meshes = meshCount();
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["ratio_to_bare_parse"] =
        spent / static_cast<double>(state.iterations()) / bareParseBaseline();
}

void BM_CacheToRoadLanduseWaterMeshes(benchmark::State& state) {
    cacheToMeshes(state, threeFactories);
}
BENCHMARK(BM_CacheToRoadLanduseWaterMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CacheToSceneMeshes(benchmark::State& state) {
    cacheToMeshes(state, sceneSet);
}
BENCHMARK(BM_CacheToSceneMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();

// The three factories alone over already parsed tiles.
void BM_FactoriesOnParsedTiles(benchmark::State& state) {
    setUp();
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    for (const auto& t : texts()) docs.push_back(JsonDocument::Parse(t.text));
    double spent = 0;
    for (auto _ : state) {
        Engine::reset();
        GameObject* host = GameObject::Create("factories");
        addRoadLanduseWater(host);
        auto factories = host->GetComponents<Factory>();
        Engine::instance().tick(0.02);
        std::vector<Tile*> tiles;
        for (size_t i = 0; i < docs.size(); ++i) {
            Tile* tile = GameObject::Create("tile")->AddComponent<Tile>();
            tile->TileTms = Vector2d(texts()[i].x, texts()[i].y);
            tile->Rect = GM::TileBounds(tile->TileTms, 16);
            tile->Data = docs[i];
            tiles.push_back(tile);
        }
        const auto t0 = Clock::now();
        for (Tile* tile : tiles)
            for (Factory* f : factories) f->Create(tile);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
    state.counters["ratio_to_bare_parse"] =
        spent / static_cast<double>(state.iterations()) / bareParseBaseline();
}
BENCHMARK(BM_FactoriesOnParsedTiles)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
