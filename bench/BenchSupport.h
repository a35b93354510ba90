#pragma once
// What the map benchmarks share: the Lower Manhattan 5 x 5 block of zoom-16 tiles kept in the
// repository's tile cache, a data folder whose cache holds it, the two parses of its bytes that the
// ratio counters divide by (a bare simdjson DOM parse, the limit, and our reader), the one-time engine
// set-up, and the map scene's start for the frame benches.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/Brain.h"
#include "creatures/SpawnMapEnemy.h"
#include "creatures/SpawnMapParts.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/gui/Screen.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WorkerPool.h"
#include "map/location/BrainC.h"
#include "map/models/TileManagerKel.h"
#include "scenes/SceneRegistry.h"
#include "services/staticV.h"

namespace BenchSupport {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct BlockTile {
    int x, y;
    fs::path path;
};

inline fs::path BlockFolder() {
    return fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
}

// The 25 tiles, x then y (the order of their file names).
inline const std::vector<BlockTile>& BlockTiles() {
    static const std::vector<BlockTile> all = [] {
        std::vector<BlockTile> out;
        for (int x = 19293; x <= 19297; ++x)
            for (int y = 24638; y <= 24642; ++y)
                out.push_back({x, y,
                               BlockFolder() / ("buildings_roads_landuse_water_" + std::to_string(x) + "_" +
                                                std::to_string(y))});
        return out;
    }();
    return all;
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tiles' bytes, read once, in BlockTiles() order.
inline const std::vector<std::string>& BlockTexts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const BlockTile& t : BlockTiles()) out.push_back(ReadFile(t.path));
        return out;
    }();
    return all;
}

inline size_t BlockBytes() {
    size_t n = 0;
    for (auto& t : BlockTexts()) n += t.size();
    return n;
}

// A data folder whose cache holds the block, made once per run.
inline const fs::path& BlockDataFolder() {
    static const fs::path data = [] {
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-bench-block-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        const fs::path root = tmpl;
        fs::create_directories(root / "data");
        fs::create_directories(root / "CachedTileData" / "16");
        for (auto& e : fs::directory_iterator(BlockFolder()))
            fs::copy_file(e.path(), root / "CachedTileData" / "16" / e.path().filename());
        return root / "data";
    }();
    return data;
}

template <class Work>
double SecondsOf(Work&& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Our reader, the text copied as the tile manager hands it over; the trees are freed after the clock stops,
// as the pipeline keeps its tiles' trees.
inline double ReaderParseSeconds() {
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    docs.reserve(BlockTexts().size());
    const double s = SecondsOf([&] {
        for (const auto& t : BlockTexts()) {
            std::string text;  // as a cache file is read: with room past its end
            text.reserve(t.size() + JsonDocument::kReadAhead);
            text.assign(t);
            docs.push_back(JsonDocument::Parse(std::move(text)));
        }
    });
    benchmark::DoNotOptimize(docs.data());
    return s;
}

// A bare simdjson DOM parse, with the padded copy of each text it needs; one parser for the block.
inline double SimdjsonParseSeconds() {
    static simdjson::dom::parser parser;
    return SecondsOf([&] {
        for (const auto& t : BlockTexts()) {
            simdjson::padded_string padded(t);
            simdjson::dom::element root;
            if (parser.parse(padded).get(root)) std::abort();
            benchmark::DoNotOptimize(root);
        }
    });
}

// The two parses timed beside a benchmark's own work, once per iteration, so that a ratio compares
// runs made under the same load (the machine is shared).
struct Baselines {
    double simdjson = 0;
    double reader = 0;
    void sample() {
        simdjson += SimdjsonParseSeconds();
        reader += ReaderParseSeconds();
    }
    // `spent` is the benchmark's time over the same iterations.
    void report(benchmark::State& state, double spent) const {
        if (simdjson > 0) state.counters["ratio_to_simdjson"] = spent / simdjson;
        if (reader > 0) state.counters["ratio_to_reader"] = spent / reader;
    }
};

// A parse of the block timed per iteration (`parse` gives its seconds), each beside a bare simdjson
// parse, so that its ratio compares runs under the same load.
template <class Parse>
void ParseBesideSimdjson(benchmark::State& state, Parse parse) {
    Baselines base;
    double spent = 0;
    for (auto _ : state) {
        const double s = parse();
        state.SetIterationTime(s);
        spent += s;
        base.simdjson += SimdjsonParseSeconds();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BlockBytes()));
    state.counters["tiles"] = static_cast<double>(BlockTexts().size());
    base.report(state, spent);
}


// The engine modules, installed once per run, with the log muted.
inline void InstallEngineOnce() {
    static bool once = [] {
        InstallEngineModules();
        Debug::SetMuted(true);
        return true;
    }();
    (void)once;
}

// Tile managers read the block from BlockDataFolder()'s cache; parses run inline or on the workers.
inline void UseBlockCache(bool inlineParse) {
    AppPaths::SetPersistentDataPath(BlockDataFolder());
    WorkerPool::setInline(inlineParse);
}

// The map scene loaded at 960 x 640 with a herd of six (no tutorial popup over the map) and the
// random seeded, in a fresh data folder under a temp folder named `folder`-XXXXXX; its controller, or
// null when it does not load. No frame has run yet.
inline Brain* LoadMapScene(const std::string& folder) {
    InstallEngineModules();
    Engine::reset();
    Debug::SetMuted(true);
    Screen::SetResolution(960, 640);
    Random::InitState(3);
    std::string tmpl = (fs::temp_directory_path() / (folder + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return nullptr;
    AppPaths::SetPersistentDataPath(fs::path(tmpl) / "data");
    PlayerPrefs::Reset();
    WorkerPool::setInline(true);
    BrainC::totalTiles = 0;
    staticV::resetForTests();
    staticV::herdsString =
        "8|1|0|0||3|0|5|1|4|0|0|1/12|3|1|2|Woolly|4|0|20|2|5|1|3|1/5|10|4|4|Leo|3|0|50|1|1|0|1|1/"
        "14|2|0|0||2|0|7|1|1|0|1|1/9|1|0|0||1|0|13|1|1|0|1|1/11|1|0|0||5|0|10|1|1|0|1|1";
    RegisterGameScenes();
    if (!Engine::instance().loadSceneNow("SceneMap")) return nullptr;
    return FindObjectOfType<Brain>();
}

// The tiles of the map's tile manager that hold their data (0 without a manager).
inline size_t BuiltTiles() {
    auto* manager = FindObjectOfType<Kartovel::Models::TileManagerKel>();
    if (!manager) return 0;
    size_t n = 0;
    for (auto& [k, t] : manager->Tiles)
        if (t && t->Data) ++n;
    return n;
}

// Whether every spawner on the block has made all its attempts (each places its animals or pickups
// within one frame once its tile is built and the map is under the player).
inline bool SpawnsDone() {
    int spawners = 0;
    for (auto& o : Engine::instance().objects()) {
        for (auto* s : o->GetComponents<SpawnMapEnemy>()) {
            ++spawners;
            if (s->spawned < s->numToSpawn) return false;
        }
        for (auto* s : o->GetComponents<SpawnMapParts>()) {
            ++spawners;
            if (s->spawned < s->numToSpawn) return false;
        }
    }
    return spawners > 0;
}

// Loads the map scene (see LoadMapScene) and runs it at 60 frames a second until the map screen shows
// over the whole block; null when it does not get there. With `settled`, also until every spawner has
// filled its tile, so that the frames measured are those of the map with all its spawns.
inline Brain* StartMapScene(const std::string& folder, bool settled) {
    Brain* brain = LoadMapScene(folder);
    for (int i = 0; i < 1800 && brain; ++i) {
        Engine::instance().tick(1.0 / 60);
        auto* tiles = FindObjectOfType<Kartovel::Models::TileManagerKel>();
        if (brain->guiStatus == 2 && tiles && tiles->Tiles.size() == 25 && i > 120 &&
            (!settled || SpawnsDone()))
            break;
    }
    return brain && brain->guiStatus == 2 ? brain : nullptr;
}

}  // namespace BenchSupport

// The two parses of the block as rows of a bench's own table, for its ratios to be read against.
#define FENWISP_BENCH_BLOCK_PARSES()                                                  \
    void BM_SimdjsonParse(benchmark::State& state) {                                  \
        BenchSupport::ParseBesideSimdjson(state, BenchSupport::SimdjsonParseSeconds); \
    }                                                                                 \
    BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond)->UseManualTime();      \
    void BM_ReaderParse(benchmark::State& state) {                                    \
        BenchSupport::ParseBesideSimdjson(state, BenchSupport::ReaderParseSeconds);   \
    }                                                                                 \
    BENCHMARK(BM_ReaderParse)->Unit(benchmark::kMillisecond)->UseManualTime()
