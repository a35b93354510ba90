// The Lower Manhattan 5 x 5 block from the tile cache to built tiles: cache read, parse and the map's
// plug-ins, against a bare parse of the same bytes. The ratio counter is pipeline time over bare
// parse time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/WorkerPool.h"
#include "map/location/BrainC.h"
#include "map/models/MapImagePlugin.h"
#include "map/models/TileManagerKel.h"
#include "scenes/MapSceneLayerStub.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Kartovel::Models::TileManagerKel;

fs::path blockFolder() {
    return fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
}

const std::vector<std::string>& texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(blockFolder()))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            out.push_back(s.str());
        }
        return out;
    }();
    return all;
}

size_t blockBytes() {
    size_t n = 0;
    for (auto& t : texts()) n += t.size();
    return n;
}

// A data folder whose cache holds the block, made once per run.
const fs::path& dataFolder() {
    static const fs::path data = [] {
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-bench-tiles-XXXXXX").string();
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

// Parse only: the trees are freed after the clock stops, as the pipeline keeps its tiles' trees.
double bareParseSeconds() {
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    docs.reserve(texts().size());
    const auto t0 = Clock::now();
    for (const auto& t : texts()) docs.push_back(JsonDocument::Parse(t));
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(docs.data());
    return s;
}

// The best of a few runs, as a steady baseline for the ratios.
double bareParseBaseline() {
    static const double best = [] {
        double b = 1e9;
        for (int i = 0; i < 7; ++i) b = std::min(b, bareParseSeconds());
        return b;
    }();
    return best;
}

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

size_t builtTiles() {
    auto* manager = FindObjectOfType<TileManagerKel>();
    if (!manager) return 0;
    size_t n = 0;
    for (auto& [k, t] : manager->Tiles)
        if (t && t->Data) ++n;
    return n;
}

void setUp(bool inlineParse) {
    static bool once = [] {
        InstallEngineModules();
        Debug::SetMuted(true);
        return true;
    }();
    (void)once;
    AppPaths::SetPersistentDataPath(dataFolder());
    WorkerPool::setInline(inlineParse);
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bareParseSeconds());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
    state.counters["tiles"] = static_cast<double>(texts().size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->UseManualTime();

// Serial: cache read, parse and plug-ins one after another on one thread (the work the block costs).
void BM_CacheToBuiltTiles_Serial(benchmark::State& state) {
    setUp(true);
    double spent = 0;
    for (auto _ : state) {
        Engine::reset();
        BrainC::totalTiles = 0;
        buildMap();
        const auto t0 = Clock::now();
        Engine::instance().tick(0.02);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
        if (builtTiles() != 25) state.SkipWithError("the block was not built in one frame");
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
    state.counters["ratio_to_bare_parse"] =
        spent / static_cast<double>(state.iterations()) / bareParseBaseline();
}
BENCHMARK(BM_CacheToBuiltTiles_Serial)->Unit(benchmark::kMillisecond)->UseManualTime();

// As the game runs it: parses on the worker pool, frames ticking until every tile is built.
void BM_CacheToBuiltTiles_Workers(benchmark::State& state) {
    setUp(false);
    double spent = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::reset();
        BrainC::totalTiles = 0;
        buildMap();
        const auto t0 = Clock::now();
        while (builtTiles() < 25) {
            Engine::instance().tick(0.0);
            ++frames;
            if (MainThread::pending() == 0) std::this_thread::yield();
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
    }
    Engine::reset();
    WorkerPool::setInline(true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
    state.counters["ratio_to_bare_parse"] =
        spent / static_cast<double>(state.iterations()) / bareParseBaseline();
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["worker_threads"] = WorkerPool::threadCount();
}
BENCHMARK(BM_CacheToBuiltTiles_Workers)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
