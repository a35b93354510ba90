// Constrained triangulation of one ring, the work the area factories do per polygon.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/platform/Triangulation.h"

namespace {
// A simple, ragged ring: star-shaped around the origin, so it never crosses itself.
std::vector<Triangulation::Point> raggedRing(int n) {
    std::vector<Triangulation::Point> ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        const double r = 300 + 80 * std::sin(11 * a) + 25 * ((i * 7919) % 17) / 17.0;
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

void BM_TriangulateRing(benchmark::State& state) {
    const auto ring = raggedRing(static_cast<int>(state.range(0)));
    std::size_t indices = 0;
    for (auto _ : state) {
        const std::vector<int> idx = Triangulation::Triangulate(ring);
        indices = idx.size();
        benchmark::DoNotOptimize(idx.data());
    }
    if (indices != 3 * (ring.size() - 2)) state.SkipWithError("ring did not triangulate fully");
    state.counters["triangles"] = static_cast<double>(indices / 3);
}
BENCHMARK(BM_TriangulateRing)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
}  // namespace
