// Drawing one frame of the map scene at 960 x 640 with the Lower Manhattan block (25 tiles) built from
// the cache: the player's view as the scene sets it up, the same on one thread, and a view from high
// above with the whole block inside the far plane.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "controllers/Brain.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Camera.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RasterizerPool.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "map/location/BrainC.h"
#include "map/models/TileManagerKel.h"
#include "scenes/SceneRegistry.h"
#include "services/staticV.h"

namespace {

namespace fs = std::filesystem;
using Kartovel::Models::TileManagerKel;

constexpr double kFrame = 1.0 / 60;

// A herd of six: no tutorial popup over the map.
const char* const kHerd =
    "8|1|0|0||3|0|5|1|4|0|0|1/12|3|1|2|Woolly|4|0|20|2|5|1|3|1/5|10|4|4|Leo|3|0|50|1|1|0|1|1/"
    "14|2|0|0||2|0|7|1|1|0|1|1/9|1|0|0||1|0|13|1|1|0|1|1/11|1|0|0||5|0|10|1|1|0|1|1";

// The map scene on the map screen over the whole block, built once per run.
bool startMap() {
    static bool ready = [] {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Screen::SetResolution(960, 640);
        Random::InitState(3);
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-bench-render-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return false;
        AppPaths::SetPersistentDataPath(fs::path(tmpl) / "data");
        PlayerPrefs::Reset();
        WorkerPool::setInline(true);
        BrainC::totalTiles = 0;
        staticV::resetForTests();
        staticV::herdsString = kHerd;
        RegisterGameScenes();
        if (!Engine::instance().loadSceneNow("SceneMap")) return false;
        Brain* brain = FindObjectOfType<Brain>();
        // Five seconds: every tile's factories have run and the map screen is up.
        for (int i = 0; i < 300 && brain; ++i) Engine::instance().tick(kFrame);
        auto* tiles = FindObjectOfType<TileManagerKel>();
        return brain && brain->guiStatus == 2 && tiles && tiles->Tiles.size() == 25;
    }();
    return ready;
}

void draw(benchmark::State& state, SceneRenderer& renderer) {
    RenderTarget target(Screen::width, Screen::height);
    for (auto _ : state) {
        renderer.render(target);
        GUIRenderer::Draw(target, GUI::drawList());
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
    draw(state, renderer);
}
BENCHMARK(BM_RenderMapView_OneThread)->Unit(benchmark::kMillisecond);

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
