// The Lower Manhattan 5 x 5 block from the tile cache to built tiles: cache read, parse and the map's
// plug-ins, against a bare parse of the same bytes. ratio_to_simdjson is pipeline time over a bare
// simdjson parse's, ratio_to_reader over our reader's.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/platform/WorkerPool.h"
#include "map/location/BrainC.h"
#include "map/models/MapImagePlugin.h"
#include "map/models/TileManagerKel.h"
#include "scenes/MapSceneLayerStub.h"

namespace {

using namespace BenchSupport;
using Kartovel::Models::TileManagerKel;

void buildMap() {
    GameObject* player = GameObject::Create("Player");
    GameObject* root = GameObject::Create("Map");
    auto* manager = root->AddComponent<TileManagerKel>();
    manager->Range = 2;
    manager->_player = player;
    root->AddComponent<Kartovel::Models::Plugins::MapImagePlugin>();
    for (const char* layer : {"buildings", "roads", "landuse", "water"})
        GameObject::Create(std::string(layer) + " factory", root->transform())
            ->AddComponent<MapSceneLayerStub>()
            ->layer = layer;
}

void setUp(bool inlineParse) {
    InstallEngineOnce();
    UseBlockCache(inlineParse);
}

FENWISP_BENCH_BLOCK_PARSES();

// Serial: cache read, parse and plug-ins one after another on one thread (the work the block costs).
void BM_CacheToBuiltTiles_Serial(benchmark::State& state) {
    setUp(true);
    Baselines base;
    double spent = 0;
    for (auto _ : state) {
        Engine::reset();
        BrainC::totalTiles = 0;
        buildMap();
        const double s = SecondsOf([] { Engine::instance().tick(0.02); });
        state.SetIterationTime(s);
        spent += s;
        base.sample();
        if (BuiltTiles() != 25) state.SkipWithError("the block was not built in one frame");
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BlockBytes()));
    base.report(state, spent);
}
BENCHMARK(BM_CacheToBuiltTiles_Serial)->Unit(benchmark::kMillisecond)->UseManualTime();

// As the game runs it: parses on the worker pool, frames ticking until every tile is built.
void BM_CacheToBuiltTiles_Workers(benchmark::State& state) {
    setUp(false);
    Baselines base;
    double spent = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::reset();
        BrainC::totalTiles = 0;
        buildMap();
        const double s = SecondsOf([&] {
            while (BuiltTiles() < 25) {
                Engine::instance().tick(0.0);
                ++frames;
                if (MainThread::pending() == 0) std::this_thread::yield();
            }
        });
        state.SetIterationTime(s);
        spent += s;
        base.sample();
    }
    Engine::reset();
    WorkerPool::setInline(true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BlockBytes()));
    base.report(state, spent);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["worker_threads"] = WorkerPool::threadCount();
}
BENCHMARK(BM_CacheToBuiltTiles_Workers)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
