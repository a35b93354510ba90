// Drawing one frame of the map scene at 960 x 640 with the Lower Manhattan block (25 tiles) built from
// the cache: the player's view as the scene sets it up, the same on one thread, and a view from high
// above with the whole block inside the far plane.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "controllers/Brain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RasterizerPool.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "map/models/TileManagerKel.h"

namespace {

using Kartovel::Models::TileManagerKel;

constexpr double kFrame = 1.0 / 60;

// The map scene on the map screen over the whole block with its spawns, built once per run.
bool startMap() {
    static const bool ready = [] {
        Brain* brain = BenchSupport::StartMapScene("fenwisp-bench-render", true);
        auto* tiles = FindObjectOfType<TileManagerKel>();
        return brain && tiles && tiles->Tiles.size() == 25;
    }();
    return ready;
}

void draw(benchmark::State& state, SceneRenderer& renderer, RasterizerPool* pool = nullptr) {
    RenderTarget target(Screen::width, Screen::height);
    for (auto _ : state) {
        renderer.render(target);
        GUIRenderer::Draw(target, GUI::drawList(), pool);
        benchmark::DoNotOptimize(target.pixels());
    }
    const auto& s = renderer.stats();
    state.counters["renderers"] = s.renderers;
    state.counters["tris_submitted"] = static_cast<double>(s.trianglesSubmitted);
    state.counters["tris_drawn"] = static_cast<double>(s.trianglesDrawn);
    state.counters["gui_items"] = static_cast<double>(GUI::drawList().size());
    state.counters["objects"] = static_cast<double>(Engine::instance().objects().size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderMapView(benchmark::State& state) {
    if (!startMap()) return state.SkipWithError("the map scene did not reach the map screen");
    SceneRenderer renderer;
    draw(state, renderer);
    state.counters["threads"] = RasterizerPool::shared().threadCount();
}
BENCHMARK(BM_RenderMapView)->Unit(benchmark::kMillisecond);

void BM_RenderMapView_OneThread(benchmark::State& state) {
    if (!startMap()) return state.SkipWithError("the map scene did not reach the map screen");
    RasterizerPool single(1);
    SceneRenderer renderer(single);
    draw(state, renderer, &single);
}
BENCHMARK(BM_RenderMapView_OneThread)->Unit(benchmark::kMillisecond);

// The player's view on a 1920 x 1080 screen (the HUD laid out again for it).
void BM_RenderMapView_1920x1080(benchmark::State& state) {
    if (!startMap()) return state.SkipWithError("the map scene did not reach the map screen");
    Screen::SetResolution(1920, 1080);
    Engine::instance().tick(kFrame);
    SceneRenderer renderer;
    draw(state, renderer);
    state.counters["threads"] = RasterizerPool::shared().threadCount();
    Screen::SetResolution(960, 640);
    Engine::instance().tick(kFrame);
}
BENCHMARK(BM_RenderMapView_1920x1080)->Unit(benchmark::kMillisecond);

// The player's view with the in-map tutorial popup open (a new player's first map), whose large
// stretched picture is most of what the GUI draws.
void BM_RenderMapViewWithTutorialPopup(benchmark::State& state) {
    if (!startMap()) return state.SkipWithError("the map scene did not reach the map screen");
    Brain* brain = FindObjectOfType<Brain>();
    brain->tutorialStatus = 1;
    brain->setMessageStatus(4);
    Engine::instance().tick(kFrame);  // the GUI pass that draws the popup
    SceneRenderer renderer;
    draw(state, renderer);
    state.counters["threads"] = RasterizerPool::shared().threadCount();
    brain->setMessageStatus(0);
    Engine::instance().tick(kFrame);
}
BENCHMARK(BM_RenderMapViewWithTutorialPopup)->Unit(benchmark::kMillisecond);

// The camera lifted to see every tile at once: the most the block can put on screen.
void BM_RenderWholeBlock(benchmark::State& state) {
    if (!startMap()) return state.SkipWithError("the map scene did not reach the map screen");
    Camera* cam = Camera::main();
    if (!cam) return state.SkipWithError("no main camera");
    Transform* t = cam->transform();
    Vector3 pos = t->localPosition;
    Quaternion rot = t->localRotation;
    float farPlane = cam->farClipPlane;
    // Straight down from high enough that the 5 x 5 tiles fill the view.
    t->setPosition(Vector3(0, 560, 0));
    t->setRotation(Quaternion::Euler(90, 0, 0));
    cam->farClipPlane = 3000;
    SceneRenderer renderer;
    draw(state, renderer);
    t->localPosition = pos;
    t->localRotation = rot;
    cam->farClipPlane = farPlane;
}
BENCHMARK(BM_RenderWholeBlock)->Unit(benchmark::kMillisecond);

}  // namespace
