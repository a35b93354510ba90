// fenwisp: runs the game on the engine loop, in a window or headless with a fixed frame time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/Options.h"
#include "app/SearchPlaceCommand.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/core/SceneDump.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WorkerPool.h"
#include "scenes/SceneRegistry.h"

namespace {

// Until the game's scenes are registered, a small scene shows that the loop runs.
class DemoSpinner : public Behaviour {
public:
    int turns = 0;
    void Update() override { transform()->Rotate({0, 90 * Time::deltaTime, 0}); }
    void count() { ++turns; }
    void Start() override { InvokeRepeating("count", 1, 1); }
    FENWISP_MESSAGES();
};
const MessageTable* DemoSpinner::messageTable() const {
    static const MessageTable t{{"count", &DemoSpinner::count}};
    return &t;
}

void registerDemoScene() {
    Engine::instance().registerScene("Demo", [] { GameObject::Create("spinner")->AddComponent<DemoSpinner>(); });
}

int runHeadless(const Options& o) {
    // Worker jobs run inline at their defined point, so a headless run is the same every time.
    WorkerPool::setInline(true);
    // Long enough by default for the demo to pass the start scene and walk the map for a while.
    double seconds = o.seconds >= 0 ? o.seconds : (o.frames >= 0 ? -1 : 30.0);
    long frames = 0;
    // The game clock runs as fast as the frames go, except while web requests are in flight: then it
    // keeps to the wall clock, so that time-outs and retry schedules see real replies as a player would.
    using Clock = std::chrono::steady_clock;
    Clock::time_point paceFrom;
    double paceGameFrom = 0;
    bool pacing = false;
    for (;;) {
        if (o.frames >= 0 && frames >= o.frames) break;
        if (seconds >= 0 && Time::timeAsDouble + 1e-9 >= seconds && frames > 0) break;
        if (Http::requestsInFlight() > 0) {
            if (!pacing) {
                pacing = true;
                paceFrom = Clock::now();
                paceGameFrom = Time::timeAsDouble;
            }
            double wall = std::chrono::duration<double>(Clock::now() - paceFrom).count();
            double ahead = (Time::timeAsDouble - paceGameFrom) - wall;
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        } else {
            pacing = false;
        }
        Engine::instance().tick(o.frameTime);
        ++frames;
    }
    std::printf("fenwisp: ran %ld frames, %.2f s of game time in scene \"%s\"; %zu objects live\n", frames,
                Time::timeAsDouble, Engine::instance().activeScene().c_str(), Engine::instance().objects().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    if (o.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "fenwisp: %s\n%s", o.error.c_str(), UsageText());
        return 2;
    }
    RegisterGameScenes();  // defines the scenes' own settings before the command line is read
    if (!Settings::LoadFromArgs(argc, argv)) {
        std::fprintf(stderr, "fenwisp: %s\n", Settings::Error().c_str());
        return 2;
    }
    if (o.printSettings) {
        std::fputs(Settings::Describe().c_str(), stdout);
        return 0;
    }
    Http::settings().connectTimeoutSeconds = Settings::GetDouble("http.connectTimeout");
    Http::settings().timeoutSeconds = Settings::GetDouble("http.totalTimeout");
    if (!o.searchPlace.empty()) {
        InstallEngineModules();
        return RunSearchPlace(o.searchPlace);
    }
    if (!o.traceFile.empty() && !Trace::OpenFile(o.traceFile)) {
        std::fprintf(stderr, "fenwisp: cannot write the trace file %s\n", o.traceFile.c_str());
        return 1;
    }
    Random::InitState(o.seedSet ? o.seed : 20261226u);
    Screen::SetResolution(o.width, o.height);
    InstallEngineModules();
    std::string inputFile = o.inputFile;
    if (inputFile.empty() && o.scene.empty() && (o.headless || !std::getenv("DISPLAY"))) {
        // A headless run of the default start plays the packaged demo: through the start scene to the map.
        inputFile = (AppPaths::StreamingAssetsPath() / "demo.input").string();
    }
    if (!inputFile.empty()) {
        InputScript script = InputScript::Load(inputFile);
        if (!script.ok()) {
            for (auto& e : script.errors()) std::fprintf(stderr, "fenwisp: %s: %s\n", inputFile.c_str(), e.c_str());
            return 2;
        }
        InputInjector::play(std::move(script));
    }
    registerDemoScene();
    std::string scene = o.scene.empty() ? "SceneStartup" : o.scene;
    if (!Engine::instance().loadSceneNow(scene)) {
        std::fprintf(stderr, "fenwisp: no scene named \"%s\"\n", scene.c_str());
        return 1;
    }
    int rc = runHeadless(o);
    if (!o.dumpSceneFile.empty()) {
        std::ofstream f(o.dumpSceneFile);
        f << DumpScene();
        if (!f) {
            std::fprintf(stderr, "fenwisp: cannot write %s\n", o.dumpSceneFile.c_str());
            rc = 1;
        }
    }
    Trace::CloseFile();
    return rc;
}
