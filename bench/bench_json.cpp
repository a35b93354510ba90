// Tile parse speed: our reader against a bare simdjson parse of the same 25 Manhattan tiles.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <stdexcept>
// The same assertion as the reader's, so that both see one definition of RapidJSON's inline code.
#define RAPIDJSON_ASSERT(x)                                        \
    do {                                                           \
        if (!(x)) throw std::logic_error("JSON reader assertion"); \
    } while (0)
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/JsonDocument.h"

namespace {

// The environment variable, when set, takes precedence over the folder beside the source tree.
std::filesystem::path tileFolder() {
    if (const char* env = std::getenv("FENWISP_TILE_DATA")) return env;
    return std::filesystem::path(FENWISP_SOURCE_DIR) / "../shared/data/tiles";
}

// The static is filled on the first call, and later calls return the same texts. The benchmarks
// make that first call in their empty check, before their clocks start, so disk reads stay out of
// the figures.
const std::vector<std::string>& tiles() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        const auto dir = tileFolder() / "nyc-lower-manhattan" / "16";
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // With the error_code forms, a missing folder ends the loop with no files instead of
        // throwing; the benchmarks then skip themselves.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
        // Directory iteration has no specified order; sorting gives the same tile order on each
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back(ss.str());
        }
        if (out.empty()) std::cerr << "no tiles under " << dir << "\n";
        return out;
    }();
    return texts;
}

int64_t totalBytes() {
    int64_t n = 0;
    for (const auto& t : tiles()) n += static_cast<int64_t>(t.size());
    return n;
}

// Throughputs in MB/s, left by the two parse benchmarks for BM_Ratio. Zero means that no
// measurement has been stored. The library may call a benchmark more than once, and the last
// call's value stands.
double g_ours = 0;
double g_simd = 0;

// Call it after the timing loop, when the iteration count is final.
void bytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * totalBytes());
    state.counters["tiles"] = static_cast<double>(tiles().size());
}

// Wall-clock throughput with a megabyte of 1e6 bytes. For example, 20,000,000 bytes of tiles
// parsed 10 times in 0.5 s give 400.
double mbPerSecond(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(totalBytes()) * static_cast<double>(state.iterations()) / s / 1e6;
}

// Our reader: the text is handed over as the tile manager does (a copy moved into the parse).
void BM_JsonDocument(benchmark::State& state) {
    if (tiles().empty()) {
        state.SkipWithError("no tile data");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    size_t nodes = 0;
    for (auto _ : state) {
        for (const auto& t : tiles()) {
            // The document goes out of scope on each pass, so freeing its tree is part of the
            // measured time, unlike in BareParseSeconds().
            auto doc = JsonDocument::Parse(t);
            nodes += doc->nodeCount();
            benchmark::DoNotOptimize(doc);
        }
    }
    bytes(state);
    g_ours = mbPerSecond(state, start);
    // The nodes were summed over all passes, so 3 iterations over 25 tiles divide by 75.
    state.counters["nodes/tile"] =
        static_cast<double>(nodes) / static_cast<double>(state.iterations() * tiles().size());
}
BENCHMARK(BM_JsonDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Bare simdjson DOM parse (strict; no tree of our own), with its padded copy of the text.
void BM_SimdjsonDom(benchmark::State& state) {
    if (tiles().empty()) {
        state.SkipWithError("no tile data");
        return;
    }
    // One parser serves all tiles, so its internal buffers are reused rather than allocated for
    // each parse.
    simdjson::dom::parser parser;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const auto& t : tiles()) {
            // simdjson may read past the end of the text and needs the padding. The copy is made
            // inside the loop, so it is timed too.
            simdjson::padded_string padded(t);
            simdjson::dom::element root;
            auto error = parser.parse(padded).get(root);
            // One tile that the strict parser rejects ends the benchmark before g_simd is written,
            // so this call adds nothing for BM_Ratio to use.
            if (error) {
                state.SkipWithError(simdjson::error_message(error));
                return;
            }
            benchmark::DoNotOptimize(root);
        }
    }
    bytes(state);
    g_simd = mbPerSecond(state, start);
}
BENCHMARK(BM_SimdjsonDom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// For reference: a bare RapidJSON DOM parse with the reader's lenient, full-precision flags.
void BM_RapidJsonDom(benchmark::State& state) {
    if (tiles().empty()) {
        state.SkipWithError("no tile data");
        return;
    }
    constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                                rapidjson::kParseNanAndInfFlag | rapidjson::kParseFullPrecisionFlag;
    for (auto _ : state) {
        for (const auto& t : tiles()) {
            rapidjson::Document doc;
            doc.Parse<kFlags>(t.data(), t.size());
            benchmark::DoNotOptimize(doc.IsObject());
        }
    }
    // Only the library's own counters are set here; this parser takes no part in BM_Ratio.
    bytes(state);
}
BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs last (registration order): prints both throughputs and their ratio.
void BM_Ratio(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_ours);
    // Both figures are needed, and the test also rules out a division by zero. If a filter leaves
    // out one of the benchmarks, no counters appear. With 400 against 800 MB/s the ratio is 0.5;
    // above 1 our reader is the faster.
    if (g_ours > 0 && g_simd > 0) {
        state.counters["ours_MBps"] = g_ours;
        state.counters["simdjson_MBps"] = g_simd;
        state.counters["ours_vs_simdjson"] = g_ours / g_simd;
    }
}
// The loop body measures nothing of interest, so one iteration is enough.
BENCHMARK(BM_Ratio)->Iterations(1);

}  // namespace
