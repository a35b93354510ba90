// The first animal choice on the simulated clock at 960 x 640 (hs = 2): the row, the pages, the run's
// pace by retries left, the third stop on species 8, the advert's three more retries and the stored
// first herd.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "creatures/AnimalStats.h"
#include "creatures/SpiritSelector.h"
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
#include "engine/platform/AppPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSettings.h"
#include "scenes/SceneRegistry.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace {

namespace fs = std::filesystem;

const Rect kLeftButton{320, 240, 80, 80};    // retry / deny: (W/2 - 80 hs, H/2 - 40 hs, 40 hs, 40 hs)
const Rect kAcceptButton{560, 240, 80, 80};  // (W/2 + 40 hs, H/2 - 40 hs, 40 hs, 40 hs)
// Above both buttons, which start at y 240, so a tap here starts or stops a run without pressing
// one.
const Vector2 kAnywhere{480, 100};

// Drives the spirit scene with fixed 0.025 s frames. guiStatus tells where the scene stands: 0
// loading, 1 the info page, 2 a run whose highlight moves, 3 stopped with accept and either retry
// or deny on offer. The helpers follow that path: startRun goes from loading to the run, stop from
// the run to the choice, and a tap on the left button goes back to a run. Each test begins with an
// empty store in its own temporary folder, so nothing saved by one reaches another.
class SpiritSelectorTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.025;  // exact in binary: every pace is whole frames

    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Trace::Clear();
        Settings::Reset();
        staticV::resetForTests();
        RenderSettings::Reset();
        InputInjector::clear();
        Screen::SetResolution(960, 640);
        Random::InitState(5);
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-spirit-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        AppPaths::SetPersistentDataPath(root);
        PlayerPrefs::Reset();
        RegisterGameScenes();
        // Registered after the game's scenes so that this stub takes the place of the tutorial;
        // TearDown registers the game's scenes again to undo it.
        SceneManager::RegisterScene("SceneTutorial", [] { GameObject::Create("tutorial probe"); });
        ASSERT_TRUE(Engine::instance().loadSceneNow("SceneSpirit"));
        sel = FindObjectOfType<SpiritSelector>();
        ASSERT_NE(sel, nullptr);
    }
    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
        RegisterGameScenes();
        PlayerPrefs::Reset();
        AppPaths::Reset();
        Settings::Reset();
        staticV::resetForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(kDt);
    }
    // Adding 0.5 rounds to the nearest frame, as the division may come out just under a whole
    // number. 0.25 s makes 10 frames.
    void tickFor(double s) { tick(static_cast<int>(s / kDt + 0.5)); }
    bool tickUntil(const std::function<bool()>& pred, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
            tick();
            if (pred()) return true;
        }
        return pred();
    }
    void tapAt(Vector2 p) {
        InputInjector::tapGui(p);
        tick();
    }
    void tapRect(const Rect& r) {
        InputInjector::tapRect(r);
        tick();
    }
    // Opens the info page and starts the first run.
    void startRun() {
        tickUntil([&] { return sel->guiStatus == 1; }, 2);
        tapAt(kAnywhere);
        ASSERT_EQ(sel->guiStatus, 2);
    }
    // The times of the next `n` highlight steps.
    std::vector<double> stepTimes(int n) {
        std::vector<double> out;
        int last = sel->herdNoSelected;
        // Gives up when no step comes within 2 s, so a run that stands still fails the size check
        // instead of looping for ever.
        while (static_cast<int>(out.size()) < n &&
               tickUntil([&] { return sel->herdNoSelected != last; }, 2)) {
            out.push_back(Time::timeAsDouble);
            last = sel->herdNoSelected;
        }
        return out;
    }
    void expectPace(double period) {
        // Four steps give three gaps. The wait for the first step is left out, as it depends on
        // when the measuring began.
        const std::vector<double> t = stepTimes(4);
        ASSERT_EQ(t.size(), 4u);
        for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], period, 1e-6);
    }
    // Stops the run after the pause of the touch lock.
    void stop() {
        // 10 frames outlast the 0.2 s touch lock, which is 8. The second wait does the same for
        // the lock after this tap, so the caller can press a button at once.
        tickFor(0.25);
        tapAt(kAnywhere);
        ASSERT_EQ(sel->guiStatus, 3);
        tickFor(0.25);
    }
    bool drawn(const std::string& text) const { return GUI::drawList().find(text) != nullptr; }
    bool buttonDrawn(const std::string& style) const {
        return GUI::drawList().findStyle(style, GUIDrawKind::Button) != nullptr;
    }

    fs::path root;
    SpiritSelector* sel = nullptr;
};

TEST_F(SpiritSelectorTest, RowOfEverySpeciesThenTheInfoPageAfterOneSecond) {
    tick();
    ASSERT_EQ(sel->herdPlayerModels.size(), 49u);
    for (int k : {1, 8, 49}) {
        GameObject* m = sel->herdPlayerModels[k - 1].get();
        ASSERT_NE(m, nullptr);
        // Species k stands at index k - 1: species 8 is 35 along both axes, species 49 is 240.
        const float along = 5.0f * static_cast<float>(k - 1);
        EXPECT_NEAR(m->transform()->localPosition.x, along, 1e-4);
        EXPECT_NEAR(m->transform()->localPosition.z, along, 1e-4);
        EXPECT_NEAR(m->transform()->localRotation.eulerAngles().y, 230, 1e-2);
        EXPECT_EQ(m->GetComponent<AnimalStats>()->animalString, [k] {
            AnimalStats s;
            s.setupAnimal(k);
            return s.animalString;
        }());
    }
    EXPECT_EQ(sel->guiStatus, 0);
    EXPECT_TRUE(drawn("loading.."));
    // With the first tick this is 37 frames, 0.925 s, still short of one second; 8 more make 1.125
    // s and the page has changed.
    tickFor(0.9);
    EXPECT_EQ(sel->guiStatus, 0);
    tickFor(0.2);
    EXPECT_EQ(sel->guiStatus, 1);
    EXPECT_TRUE(drawn("touch to find your spirit animal!"));
    const GUIDrawItem* left = GUI::drawList().find("retrys left: 3");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->rect, Rect(300, 560, 360, 60));
    EXPECT_EQ(left->styleName, "defaultTextWhiteSmall");
    const GUIDrawItem* frame = GUI::drawList().findStyle("frame2by1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect, Rect(280, 460, 400, 180));
    const GUIDrawItem* fingers = GUI::drawList().findStyle("twoFingers");
    ASSERT_NE(fingers, nullptr);
    EXPECT_EQ(fingers->rect, Rect(820, 540, 80, 80));
}

TEST_F(SpiritSelectorTest, RunsQuickenWithEachRetryAndTheThirdStopTakesSpeciesEight) {
    startRun();
    expectPace(0.2);
    stop();
    EXPECT_EQ(sel->selectorChances, 2);
    EXPECT_TRUE(drawn("start with " + sel->animalStats->animalString + "?"));
    EXPECT_EQ(sel->animalStats->animalNo, sel->herdNoSelected);
    // The left button refuses the animal while retries remain and turns into the advert's retry at
    // 0; both use the same place.
    EXPECT_TRUE(buttonDrawn("deny"));
    EXPECT_FALSE(buttonDrawn("retry"));

    tapRect(kLeftButton);
    ASSERT_EQ(sel->guiStatus, 2);
    // One stop used halves the step time, 0.2 s to 0.1 s, and the next halves it again to 0.05 s.
    expectPace(0.1);
    stop();

    tapRect(kLeftButton);
    expectPace(0.05);
    // Stop as soon as the highlight leaves species 8: the stop still takes species 8.
    tickUntil([&] { return sel->herdNoSelected == 10; }, 5);
    tapAt(kAnywhere);
    EXPECT_EQ(sel->herdNoSelected, 8);
    EXPECT_EQ(sel->selectorChances, 0);
    EXPECT_EQ(sel->animalStats->animalString, "Chicken");
    tickFor(0.25);
    EXPECT_TRUE(drawn("start with Chicken?"));
    EXPECT_TRUE(buttonDrawn("retry"));
    EXPECT_FALSE(buttonDrawn("deny"));
    EXPECT_TRUE(drawn("(View advert for more retrys)"));
    // The highlight stays put once stopped.
    const int at = sel->herdNoSelected;
    // At the last pace of 0.05 s this second would hold 20 steps.
    tickFor(1);
    EXPECT_EQ(sel->herdNoSelected, at);
}

TEST_F(SpiritSelectorTest, AdvertGrantsThreeMoreStopsStartingAtTheFastestPace) {
    startRun();
    for (int i = 0; i < 2; ++i) {
        stop();
        tapRect(kLeftButton);
    }
    stop();
    ASSERT_EQ(sel->selectorChances, 0);

    tapRect(kLeftButton);  // the retry button asks the relay, which answers at once
    EXPECT_EQ(sel->guiStatus, 2);
    EXPECT_EQ(sel->selectorChances, 3);
    expectPace(0.05);
    stop();
    EXPECT_EQ(sel->selectorChances, 2);
    tapRect(kLeftButton);
    expectPace(0.1);
    stop();
    tapRect(kLeftButton);
    stop();
    EXPECT_EQ(sel->herdNoSelected, 8);
    // Other reward codes, and a re-roll reward nobody asked for, change nothing.
    for (int code : {2, 1}) {
        sel->gameObject()->SendMessage("rewardResult", code);
        EXPECT_EQ(sel->guiStatus, 3) << code;
        EXPECT_EQ(sel->selectorChances, 0) << code;
    }
}

TEST_F(SpiritSelectorTest, AcceptStoresTheOneRecordHerdAndOpensTheTutorial) {
    startRun();
    // Stop on the zebra (species 4, base health 31): the next step is 0.2 s away.
    tickUntil([&] { return sel->herdNoSelected == 4; }, 5);
    // The tap is handled one frame after the highlight arrives, well before its next step 8 frames
    // later.
    tapAt(kAnywhere);
    ASSERT_EQ(sel->herdNoSelected, 4);
    tickFor(0.25);
    // Fixes the draw made on accepting; it appears as the 17 in the stored record.
    Random::ScriptNext({17});
    // The scene change destroys the selector, so a guarded reference is needed to ask whether it
    // still exists; sel itself could dangle.
    ObjectRef<SpiritSelector> selRef(sel);
    tapRect(kAcceptButton);
    EXPECT_EQ(staticV::herdsString, "4|1|0|0||3|0|15|1|17|0|0|1");
    EXPECT_TRUE(!selRef || !selRef->touchWaited) << "input stays locked until the scene goes";
    tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneTutorial");

    staticV::herdsString = "";
    auto* go = GameObject::Create("loader");
    auto* sl = go->AddComponent<SaveLoad>();
    sl->censor = go->AddComponent<Censor>();
    sl->loadGame();
    EXPECT_EQ(staticV::herdsString, "4|1|0|0||3|0|15|1|17|0|0|1");
}

TEST_F(SpiritSelectorTest, SecondFingerAndTouchesDuringTheLockDoNothing) {
    tickUntil([&] { return sel->guiStatus == 1; }, 2);
    // Two fingers on the info page: no run.
    InputInjector::press(InputInjector::fromGui(kAnywhere), 0);
    // Both fingers go down before the same tick, so the page never sees a single touch.
    InputInjector::press(InputInjector::fromGui(Vector2(700, 100)), 1);
    tick();
    EXPECT_EQ(sel->guiStatus, 1);
    InputInjector::release(InputInjector::fromGui(kAnywhere), 0);
    InputInjector::release(InputInjector::fromGui(Vector2(700, 100)), 1);
    tick(2);

    tapAt(kAnywhere);
    ASSERT_EQ(sel->guiStatus, 2);
    // Within the 0.2 s lock a touch does not stop the run.
    tick(2);
    // Two frames plus the tap's own make 3, or 0.075 s, well inside the lock.
    tapAt(kAnywhere);
    EXPECT_EQ(sel->guiStatus, 2);
    EXPECT_EQ(sel->selectorChances, 3);
    // A second finger down does not stop it either.
    tickFor(0.3);
    // 0.3 s is past the lock, so only the second finger can be what keeps the run going.
    InputInjector::press(InputInjector::fromGui(kAnywhere), 0);
    InputInjector::press(InputInjector::fromGui(Vector2(700, 100)), 1);
    tick();
    EXPECT_EQ(sel->guiStatus, 2);
}

TEST_F(SpiritSelectorTest, APressHeldFromTheInfoPageDoesNotStopTheRun) {
    tickUntil([&] { return sel->guiStatus == 1; }, 2);
    const Vector2 at = InputInjector::fromGui(kAnywhere);
    InputInjector::press(at);
    tick();
    ASSERT_EQ(sel->guiStatus, 2);
    // Held well past the touch lock: the run goes on and no retry is spent.
    tickFor(1.0);
    EXPECT_EQ(sel->guiStatus, 2);
    EXPECT_EQ(sel->selectorChances, 3);
    InputInjector::release(at);
    tick(2);
    EXPECT_EQ(sel->guiStatus, 2);
    // A new touch stops it.
    tapAt(kAnywhere);
    EXPECT_EQ(sel->guiStatus, 3);
    EXPECT_EQ(sel->selectorChances, 2);
}

}  // namespace
