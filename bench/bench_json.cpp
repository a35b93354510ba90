// Tile parse speed on the packaged Lower Manhattan block (25 tiles): our reader against a bare
// simdjson DOM parse of the same bytes, the lenient reader it falls back to, and a bare RapidJSON DOM
// parse for reference. ratio_to_simdjson is each one's time over the bare simdjson parse's.
#include <benchmark/benchmark.h>

#include <stdexcept>
// The same assertion as the reader's, so that both see one definition of RapidJSON's inline code.
#define RAPIDJSON_ASSERT(x)                                        \
    do {                                                           \
        if (!(x)) throw std::logic_error("JSON reader assertion"); \
    } while (0)
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/platform/JsonDocument.h"

namespace {

using namespace BenchSupport;

void BM_SimdjsonDom(benchmark::State& state) {
    ParseBesideSimdjson(state, SimdjsonParseSeconds);
}
BENCHMARK(BM_SimdjsonDom)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// As the tile manager hands a text over: a copy moved into the parse.
void BM_JsonDocument(benchmark::State& state) {
    ParseBesideSimdjson(state, ReaderParseSeconds);
    size_t nodes = 0;
    for (const auto& t : BlockTexts()) nodes += JsonDocument::Parse(t)->nodeCount();
    state.counters["nodes/tile"] = static_cast<double>(nodes) / static_cast<double>(BlockTexts().size());
}
BENCHMARK(BM_JsonDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The lenient reader alone: what a text the fast parser refuses costs.
void BM_JsonDocumentLenient(benchmark::State& state) {
    ParseBesideSimdjson(state, [] {
        std::vector<std::shared_ptr<const JsonDocument>> docs;
        const double s = SecondsOf([&] {
            for (const auto& t : BlockTexts()) docs.push_back(JsonDocument::ParseLenient(t));
        });
        benchmark::DoNotOptimize(docs.data());
        return s;
    });
}
BENCHMARK(BM_JsonDocumentLenient)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// For reference: a bare RapidJSON DOM parse with the lenient reader's flags.
void BM_RapidJsonDom(benchmark::State& state) {
    constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                                rapidjson::kParseNanAndInfFlag | rapidjson::kParseFullPrecisionFlag;
    ParseBesideSimdjson(state, [] {
        return SecondsOf([] {
            for (const auto& t : BlockTexts()) {
                rapidjson::Document doc;
                doc.Parse<kFlags>(t.data(), t.size());
                benchmark::DoNotOptimize(doc.IsObject());
            }
        });
    });
}
BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
