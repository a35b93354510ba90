// fenwisp: runs the game on the engine loop, in a window or headless with a fixed frame time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/SearchPlaceCommand.h"
#include "app/Window.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/SdlMixerBackend.h"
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
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/RenderModule.h"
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

// ---- The view: screenshots and the window -------------------------------------------------------

// Where a run without a display leaves its pictures, and when it takes them: the greeting, the rules,
// the offline choice and the map once its tiles are built.
constexpr const char* kDefaultShotFolder = "out/screenshots";
// The demo input's moments: greeting, offline choice, first animal, tutorial, the map with its popup, the map.
const double kDefaultShotTimes[] = {2.0, 11.0, 14.0, 22.0, 29.0, 34.0};

struct PendingShots {
    std::vector<Screenshot> shots;  // earliest first
    size_t next = 0;
    long drawnBefore = 0;
    int failed = 0;  // pictures that could not be written, or that a headless run ended before
};
PendingShots& pendingShots() {
    static PendingShots p;
    return p;
}

// The pictures this run takes: those asked for, or, for the plain run without a display, a few of the
// demo play-through.
void planScreenshots(const Options& o, bool windowed) {
    PendingShots& p = pendingShots();
    p.shots = o.screenshots;
    bool plainRun = o.scene.empty() && o.inputFile.empty() && o.seconds < 0 && o.frames < 0 && !o.headless;
    if (p.shots.empty() && plainRun && !windowed) {
        int n = 1;
        for (double t : kDefaultShotTimes) {
            char name[64];
            std::snprintf(name, sizeof name, "%s/fenwisp-%02d.png", kDefaultShotFolder, n++);
            p.shots.push_back({name, t});
        }
        std::printf("fenwisp: no display; running headless and writing screenshots to %s/\n",
                    kDefaultShotFolder);
    }
    std::stable_sort(p.shots.begin(), p.shots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
    p.next = 0;
}

// A headless run without a length asked for lasts at least until its last picture.
double lastScreenshotTime() {
    double s = 0;
    for (const Screenshot& shot : pendingShots().shots) s = std::max(s, shot.at);
    return s;
}

// Before a headless frame: the view is attached only for frames that may reach a picture's time.
void viewBeforeTick(double frameTime) {
    PendingShots& p = pendingShots();
    RenderModule* view = RenderModule::Get();
    if (!view) return;
    bool soon = p.next < p.shots.size() && p.shots[p.next].at <= Time::timeAsDouble + 1.5 * frameTime + 1e-9;
    if (soon)
        view->attachView();
    else
        view->detachView();
    p.drawnBefore = view->framesDrawn();
}

// After a frame: writes the pictures whose time this drawn frame reached (a frame that was not drawn
// leaves them for the next one).
void viewAfterTick() {
    PendingShots& p = pendingShots();
    RenderModule* view = RenderModule::Get();
    if (!view || view->framesDrawn() == p.drawnBefore) return;
    while (p.next < p.shots.size() && p.shots[p.next].at <= Time::timeAsDouble + 1e-9) {
        const Screenshot& shot = p.shots[p.next++];
        std::string why;
        if (ImageWriter::WritePng(view->image(), shot.file, &why)) {
            std::printf("fenwisp: wrote %s (%.2f s)\n", shot.file.c_str(), Time::timeAsDouble);
        } else {
            std::fprintf(stderr, "fenwisp: screenshot %s: %s\n", shot.file.c_str(), why.c_str());
            ++p.failed;
        }
    }
}

// The pictures whose time the run did not reach; how many.
int reportMissedScreenshots() {
    PendingShots& p = pendingShots();
    const int missed = static_cast<int>(p.shots.size() - p.next);
    for (size_t i = p.next; i < p.shots.size(); ++i)
        std::fprintf(stderr, "fenwisp: the run ended before %.2f s: no screenshot %s\n", p.shots[i].at,
                     p.shots[i].file.c_str());
    p.next = p.shots.size();
    return missed;
}

int runHeadless(const Options& o);

// The window at the real clock, until it is closed (or --seconds of game time have passed).
int runWindowed(const Options& o) {
    Window window;
    std::string why;
    if (!window.open(o.width, o.height, "Fenwisp", &why)) {
        std::fprintf(stderr, "fenwisp: no window (%s); running headless\n", why.c_str());
        return runHeadless(o);
    }
    RenderModule* view = RenderModule::Get();
    view->attachView();
    // A person is at the window: the sounds play on the desktop's sound device.
    auto sound = std::make_unique<SdlMixerBackend>();
    if (sound->open(&why)) {
        std::printf("fenwisp: sound through %s\n", sound->driver().c_str());
        AudioModule::Get()->setBackend(std::move(sound));
    } else {
        std::fprintf(stderr, "fenwisp: no sound (%s)\n", why.c_str());
    }
    // Web links open in the desktop's browser.
    Application::SetExternalOpenerEnabled(true);
    using Clock = std::chrono::steady_clock;
    const auto frameBudget = std::chrono::duration<double>(1.0 / 60);
    auto last = Clock::now();
    for (;;) {
        auto start = Clock::now();
        if (!window.pollEvents()) break;
        double dt = std::clamp(std::chrono::duration<double>(start - last).count(), 0.0, 0.1);
        last = start;
        pendingShots().drawnBefore = view->framesDrawn();
        Engine::instance().tick(dt);
        viewAfterTick();
        window.present(view->image());
        window.endFrame(dt);
        if (o.seconds >= 0 && Time::timeAsDouble + 1e-9 >= o.seconds) break;
        auto spent = Clock::now() - start;
        if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
    reportMissedScreenshots();
    AudioModule::Get()->setBackend(nullptr);
    return 0;
}

int runHeadless(const Options& o) {
    // Worker jobs run inline at their defined point, so a headless run is the same every time.
    WorkerPool::setInline(true);
    // Long enough by default for the demo to reach the map and close its tutorial popup.
    double seconds = o.seconds >= 0 ? o.seconds : (o.frames >= 0 ? -1 : std::max(36.0, lastScreenshotTime()));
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
        viewBeforeTick(o.frameTime);
        Engine::instance().tick(o.frameTime);
        viewAfterTick();
        ++frames;
    }
    // A window closed early is the player's choice; a headless run that ends first lacks a file it
    // was asked to write.
    pendingShots().failed += reportMissedScreenshots();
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
    Http::settings().maxReplyBytes = static_cast<size_t>(Settings::GetInt("http.maxReplyBytes"));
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
    bool windowed = !o.headless && Window::DisplayAvailable();
    planScreenshots(o, windowed);
    int rc = windowed ? runWindowed(o) : runHeadless(o);
    // A run whose files are not all written fails, so that a script does not go on with a missing one.
    if (pendingShots().failed > 0) rc = 1;
    if (!o.dumpSceneFile.empty()) {
        std::ofstream f(o.dumpSceneFile);
        f << DumpScene();
        f.close();  // the last bytes reach the disk (or fail to) only here
        if (!f) {
            std::fprintf(stderr, "fenwisp: cannot write %s\n", o.dumpSceneFile.c_str());
            rc = 1;
        }
    }
    if (!Trace::CloseFile()) {
        std::fprintf(stderr, "fenwisp: the trace file %s could not be written whole\n", o.traceFile.c_str());
        rc = 1;
    }
    return rc;
}
