// The Lower Manhattan 5 x 5 block from the tile cache to every mesh of the road, landuse and water
// factories (as the map scene runs them: roads and water merged with colliders, landuse per feature),
// against a bare parse of the same bytes; also the map scene's whole plug-in set, and the three
// factories alone on parsed tiles. ratio_to_simdjson is run time over a bare simdjson parse's,
// ratio_to_reader over our reader's.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Prefab.h"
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

using namespace BenchSupport;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using Kartovel::Models::TileManagerKel;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Factories::RoadFactory;
using Kartovel::Models::Factories::WaterFactory;

void setUp() {
    InstallEngineOnce();
    UseBlockCache(true);
}

size_t meshCount() {
    size_t n = 0;
    for (auto& o : Engine::instance().objects())
        if (o->GetComponent<MeshFilter>()) ++n;
    return n;
}

FENWISP_BENCH_BLOCK_PARSES();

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

// Cache read, parse and the plug-ins for all 25 tiles. With `workers`, parses run on the worker pool
// as in the game and frames tick until the block is built (its wall time); else all in one frame on
// one thread.
void cacheToMeshes(benchmark::State& state, void (*plugins)(GameObject*), bool workers = false) {
    setUp();
    WorkerPool::setInline(!workers);
    Baselines base;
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
        const double s = SecondsOf([&] {
            Engine::instance().tick(0.02);
            while (workers && BuiltTiles() < 25) {
                if (MainThread::pending() == 0) std::this_thread::yield();
                Engine::instance().tick(0.0);
            }
        });
        state.SetIterationTime(s);
        spent += s;
        base.sample();
        meshes = meshCount();
    }
    Engine::reset();
    WorkerPool::setInline(true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BlockBytes()));
    state.counters["meshes"] = static_cast<double>(meshes);
    base.report(state, spent);
}

void BM_CacheToRoadLanduseWaterMeshes(benchmark::State& state) {
    cacheToMeshes(state, threeFactories);
}
BENCHMARK(BM_CacheToRoadLanduseWaterMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CacheToSceneMeshes(benchmark::State& state) {
    cacheToMeshes(state, sceneSet);
}
BENCHMARK(BM_CacheToSceneMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();

// As the game builds the block: parses on the workers, plug-ins on the main thread as results arrive.
void BM_CacheToSceneMeshes_Workers(benchmark::State& state) {
    cacheToMeshes(state, sceneSet, true);
    state.counters["worker_threads"] = WorkerPool::threadCount();
}
BENCHMARK(BM_CacheToSceneMeshes_Workers)->Unit(benchmark::kMillisecond)->UseManualTime();

// The three factories alone over already parsed tiles.
void BM_FactoriesOnParsedTiles(benchmark::State& state) {
    setUp();
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    for (const auto& t : BlockTexts()) docs.push_back(JsonDocument::Parse(t));
    Baselines base;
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
            tile->TileTms = Vector2d(BlockTiles()[i].x, BlockTiles()[i].y);
            tile->Rect = GM::TileBounds(tile->TileTms, 16);
            tile->Data = docs[i];
            tiles.push_back(tile);
        }
        const double s = SecondsOf([&] {
            for (Tile* tile : tiles)
                for (Factory* f : factories) f->Create(tile);
        });
        state.SetIterationTime(s);
        spent += s;
        base.sample();
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BlockBytes()));
    base.report(state, spent);
}
BENCHMARK(BM_FactoriesOnParsedTiles)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
