// One frame of the map scene with the Lower Manhattan block (25 tiles) loaded from the cache and their
// spawns made: input, the controller's per-frame step, the tile manager's and the animals' routines
// and invocations, physics, and the GUI pass with the map HUD. Headless, so no render step.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "controllers/Brain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"

namespace {

constexpr double kFrame = 1.0 / 60;

Brain* startMap(bool settled = true) {
    return BenchSupport::StartMapScene("fenwisp-bench-map", settled);
}

void report(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(Engine::instance().objects().size());
    state.counters["gui_items"] = static_cast<double>(GUI::drawList().size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Every run starts from a fresh scene and plays at most this many frames of it, so that the figure is
// one of the map screen: left alone long enough, wild animals defeat the alpha.
constexpr long kFramesPerScene = 1200;

template <class Step>
void runMap(benchmark::State& state, Step step) {
    Brain* brain = startMap();
    long frames = 0, scenes = 1;
    for (auto _ : state) {
        if (++frames % kFramesPerScene == 0 || !brain || brain->guiStatus != 2) {
            state.PauseTiming();
            brain = startMap();
            ++scenes;
            state.ResumeTiming();
            if (!brain) {
                state.SkipWithError("the map scene did not reach the map screen");
                return;
            }
        }
        step(brain, frames);
        Engine::instance().tick(kFrame);
    }
    report(state);
    state.counters["scenes"] = static_cast<double>(scenes);
}

void BM_MapFrameIdle(benchmark::State& state) {
    runMap(state, [](Brain*, long) {});
}
BENCHMARK(BM_MapFrameIdle)->Unit(benchmark::kMicrosecond);

// The alpha walks back and forth between two points near the centre.
void BM_MapFrameWalking(benchmark::State& state) {
    runMap(state, [](Brain* brain, long frames) {
        static const Vector3 ends[2] = {Vector3(-8, 0, -8), Vector3(8, 0, 8)};
        if (frames % 240 == 1) brain->playerGuider->transform()->setPosition(ends[(frames / 240) % 2]);
    });
}
BENCHMARK(BM_MapFrameWalking)->Unit(benchmark::kMicrosecond);

// For reference: the frames while the spawners are still filling the tiles (each one probes the ground
// and places all its animals or pickups within one frame), from the first map frame until all are done.
void BM_MapFrameWhileSpawning(benchmark::State& state) {
    Brain* brain = startMap(false);
    int scenes = 1;
    for (auto _ : state) {
        if (!brain || brain->guiStatus != 2 || BenchSupport::SpawnsDone()) {
            state.PauseTiming();
            brain = startMap(false);
            ++scenes;
            state.ResumeTiming();
            if (!brain) {
                state.SkipWithError("the map scene did not reach the map screen");
                return;
            }
        }
        Engine::instance().tick(kFrame);
    }
    report(state);
    state.counters["scenes"] = static_cast<double>(scenes);
}
BENCHMARK(BM_MapFrameWhileSpawning)->Unit(benchmark::kMicrosecond);

}  // namespace
