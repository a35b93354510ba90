#pragma once
// The whole map scene on the simulated clock for the controller's tests: a temporary data folder
// (its tile cache seeded from the packaged block by the scene itself), no network, a 960 x 640 screen
// and a seeded random source.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controllers/Brain.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocationService.h"
#include "engine/platform/Permission.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "map/location/BrainC.h"
#include "scenes/SceneRegistry.h"
#include "services/staticV.h"
#include "tests/support/ScriptedTransport.h"

namespace braintest {

namespace fs = std::filesystem;

// Six members: no tutorial popup at the start.
inline const std::string kSixHerd =
    "8|1|0|0||3|0|5|1|4|0|0|1/12|3|1|2|Woolly|4|0|20|2|5|1|3|1/5|10|4|4|Leo|3|0|50|1|1|0|1|1/"
    "14|2|0|0||2|0|7|1|1|0|1|1/9|1|0|0||1|0|13|1|1|0|1|1/11|1|0|0||5|0|10|1|1|0|1|1";

// What the player sees of `root` at 960 x 640: the pixels that change when its renderers are not drawn.
inline int pixelsShown(GameObject* root) {
    RenderTarget shown, hidden;
    shown.resize(960, 640);
    hidden.resize(960, 640);
    SceneRenderer().render(shown);
    std::vector<Renderer*> off;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>())
        if (r->enabled) off.push_back(r);
    for (Renderer* r : off) r->enabled = false;
    SceneRenderer().render(hidden);
    for (Renderer* r : off) r->enabled = true;
    int n = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) {
            const Color32 a = shown.pixel(x, y), b = hidden.pixel(x, y);
            n += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return n;
}

class BrainScene : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.05;

    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Trace::Clear();
        Settings::Reset();
        staticV::resetForTests();
        Permission::Reset();
        LocationService::Reset();
        AudioListener::Reset();
        RenderSettings::Reset();
        QualitySettings::Reset();  // the graphics tuning lowers it at 20 frames a second
        InputInjector::clear();
        Screen::SetResolution(960, 640);
        Random::InitState(11);
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-brain-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        AppPaths::SetPersistentDataPath(root / "data");
        PlayerPrefs::Reset();
        WorkerPool::setInline(true);
        net = std::make_shared<ScriptedTransport>();  // no scripts: any request fails at once
        Http::setTransport(net);
        BrainC::totalTiles = 0;
        RegisterGameScenes();
    }

    void TearDown() override {
        if (AudioModule* audio = AudioModule::Get()) audio->setBackend(nullptr);
        Engine::reset();
        InputInjector::clear();
        QualitySettings::Reset();
        Http::setTransport(nullptr);
        WorkerPool::setInline(false);
        PlayerPrefs::Reset();
        AppPaths::Reset();
        Settings::Reset();
        Permission::Reset();
        LocationService::Reset();
        staticV::resetForTests();
        BrainC::totalTiles = 0;
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Builds the scene with that herd; nothing has run yet.
    void load(const std::string& herd) {
        staticV::herdsString = herd;
        ASSERT_TRUE(Engine::instance().loadSceneNow("SceneMap"));
        brain = FindObjectOfType<Brain>();
        ASSERT_NE(brain, nullptr);
    }

    // Builds the scene and runs it until the map screen shows (0.4 s with the seeded cache).
    void start(const std::string& herd = kSixHerd) {
        load(herd);
        tickUntil([&] { return brain->guiStatus == 2 && brain->playerModel; }, 5.0);
        ASSERT_EQ(brain->guiStatus, 2);
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(kDt);
    }
    void tickFor(double seconds) { tick(static_cast<int>(seconds / kDt + 0.5)); }
    // Ticks until pred holds (checked after each frame) or `seconds` have passed; true when it held.
    bool tickUntil(const std::function<bool()>& pred, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
            tick();
            if (pred()) return true;
        }
        return pred();
    }

    // The headless run of a script of tests/data as the app makes it with the seed the scripts were
    // made for (--seed 70) and the default frame time, the first herd of a new player (so the tutorial
    // pages come first). Then runUntil(t) plays it.
    void playScript(const std::string& name) {
        const InputScript script = InputScript::Load(std::string(FENWISP_SOURCE_DIR) + "/tests/data/" + name);
        ASSERT_TRUE(script.ok());
        Random::InitState(70u);
        load("");
        InputInjector::play(script);
    }
    void runUntil(double t) {
        while (Time::timeAsDouble + 1e-9 < t) Engine::instance().tick(1.0 / 60);
    }

    GameObject* player() const { return brain->playerObject.get(); }
    GameObject* guider() const { return brain->playerGuider.get(); }
    GameObject* stage(const std::vector<ObjectRef<GameObject>>& list, size_t i) const {
        return i < list.size() ? list[i].get() : nullptr;
    }
    bool on(GameObject* o) const { return o && o->activeSelf(); }

    // "kind details" of the trace events of that kind, with their times.
    std::vector<std::pair<double, std::string>> traced(const std::string& kind) const {
        std::vector<std::pair<double, std::string>> out;
        for (auto& e : Trace::EventsOf(kind)) out.emplace_back(e.time, e.details);
        return out;
    }

    fs::path root;
    std::shared_ptr<ScriptedTransport> net;
    Brain* brain = nullptr;
};

}  // namespace braintest
