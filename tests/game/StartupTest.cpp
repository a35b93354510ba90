// The start scene: its pages driven by taps on the simulated clock, the input gate, the saved volume,
// the next-scene choice and what the GUI pass draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "scenes/SceneRegistry.h"
#include "scenes/StartScene.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/Startup.h"
#include "services/VCSIP.h"
#include "services/staticV.h"
#include "tests/support/ScriptedTransport.h"

namespace fs = std::filesystem;
using R = ScriptedTransport;

namespace {

// A gate of 0.2 s is ten of these frames and 0.4 s is twenty. The step is not exact in binary, so
// summed times carry a little rounding and the tests compare them within 1e-6.
constexpr double kDt = 0.02;
// The host has to match the one SetUp stores in server.checkPrimary, otherwise the scripted
// replies are keyed to a url that the check does not ask for.
const std::string kPrimary = "http://primary.test/gameScripts/checksKORU.php?";
const std::string kBackup = "http://backup.test/gameScripts/checksKORU.php?";
const std::string kGreeting = "Fenwisp!   V 2\n\nAre you ready?\nTouch to start!\n\n\n\n";
// The start scene tests need this only as a non-empty herd that comes back from the store
// character for character. An empty one would send NextScene to SceneSpirit.
const std::string kHerd = "8|1|0|0||3|0|5|1|4|0|0|1";

// On the 960 x 640 screen hs is 2.
const Vector2 kArrow{740, 320};   // centre of (W/2 + 110 hs, H/2 - 20 hs, 40 hs, 40 hs)
const Vector2 kCredit{480, 560};  // centre of (W/2 - 110 hs, H - 60 hs, 220 hs, 40 hs)
// Lies outside the arrow (x 700 to 780, y 280 to 360) and the credit button (x 260 to 700, y 520
// to 600), so on the greeting page only the full-screen button can take it.
const Vector2 kAnywhere{100, 100};

// SetUp loads no scene. A test first scripts the replies and writes a save if it needs one, then
// calls build, then moves through the pages with tap, tick and untilArrow. Since the draw list
// shows the last frame drawn, a change made by hand is visible only after another tick.
class StartupTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::shared_ptr<ScriptedTransport> net;
    // Both pointers are set by build and belong to the loaded scene. They dangle once page 6 opens
    // the next scene or Engine::reset runs, so tests that go that far watch an ObjectRef instead.
    Startup* su = nullptr;
    VCSIP* check = nullptr;

    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/fenwisp-startup-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        InstallEngineModules();
        Engine::reset();
        Settings::Reset();
        AppPaths::SetPersistentDataPath(dir);
        SystemInfo::Reset();
        Application::Reset();
        // The store lives in this test's own directory. It stays open across the Engine::reset
        // inside save, which is how a later build can read what was saved.
        PlayerPrefs::Open(dir / "prefs.store");
        staticV::resetForTests();
        AudioListener::Reset();
        RenderSettings::Reset();
        Screen::SetResolution(960, 640);
        Random::InitState(11);
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        ASSERT_TRUE(Settings::Set("server.checkPrimary", "http://primary.test"));
        ASSERT_TRUE(Settings::Set("server.checkBackup", "http://backup.test"));
        // The fixture keeps a share of the transport so that tests can add replies and read the
        // recorded requests while Http uses it.
        net = std::make_shared<ScriptedTransport>();
        Http::setTransport(net);
        // Must come before the probes below: the scene tests look for the probe objects, so the
        // probes have to be the last factories registered under their names.
        RegisterGameScenes();
        // The scenes the start scene may open, as empty probes.
        for (const char* name : {"SceneMap", "SceneTutorial", "SceneSpirit"})
            SceneManager::RegisterScene(name, [n = std::string(name)] { GameObject::Create("probe " + n); });
    }
    void TearDown() override {
        // Scene objects go first, before the transport, preferences and settings are taken down.
        Engine::reset();
        // Puts the game's own scene factories back in place of the probes, since the registry
        // outlives the test.
        RegisterGameScenes();
        Http::setTransport(nullptr);
        PlayerPrefs::Reset();
        SystemInfo::Reset();
        Application::Reset();
        AppPaths::Reset();
        Settings::Reset();
        AudioListener::Reset();
        RenderSettings::Reset();
        staticV::resetForTests();
        std::error_code ec;
        // With the error code overload a failed removal does not throw out of the teardown.
        fs::remove_all(dir, ec);
    }

    // Writes a saved game as the game would, then forgets it in memory.
    void save(const std::string& herd, int tutorialStatus, int volume) {
        // Call this before build: the reset further down destroys all objects, a loaded start
        // scene included. The values go into staticV first because the crypt calls take no data of
        // their own.
        auto* go = GameObject::Create("saver");
        auto* sl = go->AddComponent<SaveLoad>();
        sl->censor = go->AddComponent<Censor>();
        staticV::herdsString = herd;
        staticV::tutorialStatus = tutorialStatus;
        staticV::volumeStatus = volume;
        sl->crypt(1);
        sl->crypt(19);
        sl->crypt(13);
        Engine::reset();
        // With memory cleared, a test that later finds these values in staticV knows they were
        // read back from the store.
        staticV::resetForTests();
    }
    void build() {
        Engine::instance().loadSceneNow("SceneStartup");
        // The first frame has to run before a test looks at the draw list, which the scene fills
        // during its GUI pass.
        tick();
        su = FindObjectOfType<Startup>();
        check = FindObjectOfType<VCSIP>();
        ASSERT_NE(su, nullptr);
        ASSERT_NE(check, nullptr);
    }
    void tick() { Engine::instance().tick(kDt); }
    // Takes GUI coordinates, with y counted down from the top, and runs the one frame that sees
    // the touch, so its effect can be checked on return.
    void tap(Vector2 gui) {
        InputInjector::tapGui(gui);
        tick();
    }
    void runFor(double seconds) {
        // The 1e-9 of slack in the loop keeps rounding from adding a frame: 0.2 s is ten ticks
        // even if the sum ends a hair below the target. Zero or negative seconds run none.
        double end = Time::timeAsDouble + seconds;
        while (Time::timeAsDouble < end - 1e-9) tick();
    }
    static bool arrowDrawn() { return GUI::drawList().findStyle("arrowR", GUIDrawKind::Button) != nullptr; }
    // Ticks until the arrow shows; the seconds that took.
    double untilArrow(double limit = 2) {
        // The loop ticks before it looks, so an arrow already on screen still costs one frame and
        // the result is at least 0.02. If no arrow comes, the result is about the limit and
        // nothing fails here.
        double start = Time::timeAsDouble;
        do tick();
        while (!arrowDrawn() && Time::timeAsDouble < start + limit);
        return Time::timeAsDouble - start;
    }
    int clicks() const {
        GameObject* o = GameObject::Find("sound 0 click");
        // Gives -1 when the sound object does not exist, which keeps that apart from a sound that
        // has not played.
        return o ? o->GetComponent<AudioSource>()->timesPlayed() : -1;
    }
    // Page 1 to page 4: the greeting tap, the gate, the rules arrow.
    void toCheckPage() {
        tap(kAnywhere);
        ASSERT_EQ(su->page, 3);
        untilArrow();
        tap(kArrow);
        ASSERT_EQ(su->page, 4);
    }
    // Through a check whose reply carries `news` to the news page.
    void toNewsPage(const std::string& news) {
        // The reply must be scripted before page 4 sends the check. The news is the fourth field
        // between bars, so the text passed in must not hold a bar itself.
        net->onUrl(kPrimary, R::Ok("24|a|b|" + news + "|0|0"));
        build();
        toCheckPage();
        untilArrow();
        tap(kArrow);
        ASSERT_EQ(su->page, 5);
        // One more frame, so that the draw list holds the news page and not the frame in which the
        // page changed.
        tick();
    }
};

TEST_F(StartupTest, GreetingPageDrawsInPassOrder) {
    build();
    EXPECT_EQ(su->page, 1);
    EXPECT_EQ(su->text, kGreeting);
    const GUIDrawList& list = GUI::drawList();
    struct Item {
        GUIDrawKind kind;
        const char* style;
        Rect rect;
        std::string text;
    };
    // Order matters as much as content: the credit button stands before the full-screen one and so
    // gets a press first. The text boxes sit inside their frames, for example 260 + 20 = 280 and
    // 440 - 40 = 400.
    const std::vector<Item> expected = {
        {GUIDrawKind::Label, "frame2by1", {260, 200, 440, 240}, ""},
        {GUIDrawKind::Label, "defaultTextWhiteSmall", {280, 220, 400, 200}, kGreeting},
        {GUIDrawKind::Button, "frame5by1", {260, 520, 440, 80}, ""},
        {GUIDrawKind::Label, "defaultTextWhiteSmall", {280, 520, 400, 80}, Startup::CreditText()},
        {GUIDrawKind::Button, "blank", {0, 0, 960, 640}, ""},
        {GUIDrawKind::Label, "twoFingers", {440, 340, 80, 80}, ""},
    };
    // Stops here on a wrong count, so the loop cannot index past the end of the list.
    ASSERT_EQ(list.size(), expected.size()) << list.describe();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].kind, expected[i].kind);
        EXPECT_EQ(list[i].styleName, expected[i].style);
        EXPECT_EQ(list[i].rect, expected[i].rect);
        EXPECT_EQ(list[i].text, expected[i].text);
    }
    EXPECT_FALSE(Startup::CreditText().empty());
    // Nothing is loaded at the start but the volume.
    EXPECT_EQ(staticV::herdsString, "");
}

TEST_F(StartupTest, FontSizesDropTheirFraction) {
    // 500 / 320 gives a scale with a fraction. At the usual scale of 2 whole base sizes would stay
    // whole and there would be nothing to drop.
    Screen::SetResolution(800, 500);  // hs = 1.5625
    build();
    EXPECT_FLOAT_EQ(su->heightScale, 1.5625f);
    EXPECT_FLOAT_EQ(su->widthScale, 800.0f / 480.0f);
    EXPECT_EQ(su->skin->customStyles[3].fontSize, 31);
    EXPECT_EQ(su->skin->customStyles[5].fontSize, 17);
    // For whole base sizes the three results can only come from 20, 11 and 7, that is 31.25,
    // 17.1875 and 10.9375. The last one tells cutting from rounding, which would give 11.
    EXPECT_EQ(su->skin->button.fontSize, 10);
    // The numbered styles the screens resize.
    ASSERT_GE(su->skin->customStyles.size(), 67);
    EXPECT_EQ(su->skin->customStyles[3].name, "defaultTextWhite");
    EXPECT_EQ(su->skin->customStyles[5].name, "defaultTextWhiteSmall");
    const GUIDrawItem* page = GUI::drawList().find(kGreeting);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fontSize, 17);
}

TEST_F(StartupTest, OnlineRunGoesThroughEveryPageWithItsGates) {
    save(kHerd, 1, 3);
    net->onUrl(kPrimary, R::Ok("24|a|b|Hi|0|0"));
    build();

    tap(kAnywhere);
    EXPECT_EQ(su->page, 3);
    EXPECT_EQ(su->text, Startup::kRules);
    EXPECT_TRUE(su->shownTerms);
    EXPECT_EQ(staticV::herdsString, kHerd);  // the rules page loads the save
    EXPECT_EQ(staticV::tutorialStatus, 1);
    EXPECT_NEAR(untilArrow(), 0.2, 1e-6);

    // tap advances the clock by one frame before the press is handled, so the request carries the
    // time of that coming frame.
    const double pressed = Time::timeAsDouble + kDt;
    tap(kArrow);
    EXPECT_EQ(su->page, 4);
    EXPECT_TRUE(su->startedVCSIP);
    ASSERT_EQ(net->requests().size(), 1u);
    EXPECT_NEAR(net->requests()[0].time, pressed, 1e-6);
    EXPECT_EQ(su->text, VCSIP::kConnecting);

    tick();  // the reply
    EXPECT_EQ(check->doneVCSIP, 4);
    EXPECT_EQ(su->text, VCSIP::kLatest);
    EXPECT_FALSE(arrowDrawn());  // still inside the gate
    // The gate began with the tap and the reply frame used 0.02 s of it, so 0.2 - 0.02 = 0.18 s
    // remain.
    EXPECT_NEAR(untilArrow(), 0.18, 1e-6);

    tap(kArrow);
    EXPECT_EQ(su->page, 5);
    EXPECT_EQ(su->text, "Hi");
    EXPECT_NEAR(untilArrow(), 0.4, 1e-6);  // the longer gate before the news can be left

    // Entering page 6 loads the next scene at the end of that frame, which frees the start scene.
    ObjectRef<Startup> startRef(su);
    tap(kArrow);
    EXPECT_FALSE(startRef);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneMap");
    EXPECT_NE(GameObject::Find("probe SceneMap"), nullptr);
    EXPECT_EQ(FindObjectOfType<Startup>(), nullptr);
    EXPECT_EQ(net->requests().size(), 1u);
    EXPECT_FALSE(Debug::CapturedContains("has no style"));  // the skin has every style the pages use
}

TEST_F(StartupTest, PressesInsideTheGateDoNothing) {
    net->onUrl(kPrimary, R::Ok("24|a|b|Hi|0|0"));
    build();
    tap(kAnywhere);
    tap(kAnywhere);  // the greeting's button is gone for 0.2 s and page 3 has no button there
    EXPECT_EQ(su->page, 3);
    untilArrow();
    // Only the greeting's tap has clicked. The second tap found no button and made no sound.
    ASSERT_EQ(clicks(), 1);

    tap(kArrow);
    ASSERT_EQ(su->page, 4);
    // The reply is in after one frame, so page 4 would have its arrow but for the gate. A finger taps
    // every other frame at most: the frame after a tap shows its touch ending.
    tick();
    // One frame has passed since the arrow tap and this loop adds eight, which ends at 0.18 s,
    // still inside the gate.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tap(kArrow);
        EXPECT_EQ(su->page, 4);
        EXPECT_FALSE(arrowDrawn());
        tick();
        EXPECT_FALSE(arrowDrawn());
    }
    // The tenth frame after the tap reaches 0.2 s and the arrow appears.
    tick();
    EXPECT_TRUE(arrowDrawn());
    EXPECT_EQ(su->page, 4);
    EXPECT_EQ(net->requests().size(), 1u);  // the check started once
    // One click for the greeting and one for the rules arrow; the four taps inside the gate added
    // none.
    EXPECT_EQ(clicks(), 2);
}

TEST_F(StartupTest, OfflineRunReachesPageTenNineSecondsAfterTheArrow) {
    net->onUrl(kPrimary, R::Failure("Could not resolve host"));
    net->onUrl(kBackup, R::Failure("Could not resolve host"));
    build();
    toCheckPage();
    const double started = net->requests().at(0).time;
    tick();
    EXPECT_EQ(su->text, VCSIP::kError);
    // Ends exactly one frame before the nine seconds. One frame has already gone, so it runs 9 -
    // 0.02 - 0.02 = 8.96 s.
    runFor(started + 9 - kDt - Time::timeAsDouble);
    EXPECT_EQ(su->page, 4);
    EXPECT_FALSE(arrowDrawn());
    tick();
    EXPECT_NEAR(Time::timeAsDouble - started, 9, 1e-6);
    EXPECT_EQ(su->page, 10);
    EXPECT_EQ(su->text, Startup::kOffline);
    EXPECT_TRUE(staticV::playOffline);
    // The arrow is there in the very frame that page 10 appears: a page reached by the clock, not
    // by a tap, does not wait for the gate.
    EXPECT_TRUE(arrowDrawn());
    EXPECT_EQ(net->requests().size(), 3u);

    ObjectRef<Startup> startRef(su);
    tap(kArrow);
    EXPECT_FALSE(startRef) << "page 6 loads the next scene";
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneSpirit");  // no saved herd
}

TEST_F(StartupTest, OfflinePageArrowNeedsTheOfflineFlag) {
    build();
    su->page = 10;
    // The text is stored and not rebuilt each frame, so a test that sets the page by hand has to
    // call this too.
    su->setText();
    tick();
    EXPECT_EQ(su->text, Startup::kOffline);
    EXPECT_FALSE(arrowDrawn());
    staticV::playOffline = true;
    tick();
    EXPECT_TRUE(arrowDrawn());
}

TEST_F(StartupTest, OutOfDateBuildStaysOnTheCheckPage) {
    // Only the first field differs from the reply in the online test, 25 in place of 24, and that
    // alone makes the build out of date.
    net->onUrl(kPrimary, R::Ok("25|a|b|Hi|0|0"));
    build();
    toCheckPage();
    // Well past the 0.2 s gate, so the taps that follow fail because there is no arrow and not
    // because of the gate.
    runFor(0.5);
    for (int i = 0; i < 3; ++i) tap(kArrow);
    // Longer than the nine seconds after which a failed check goes offline, to show that an
    // answered check does not end up there.
    runFor(12);
    EXPECT_EQ(su->page, 4);
    EXPECT_EQ(su->text, VCSIP::kOutOfDate);
    EXPECT_EQ(check->doneVCSIP, 3);
    EXPECT_FALSE(arrowDrawn());
    EXPECT_FALSE(staticV::playOffline);
    EXPECT_EQ(net->requests().size(), 1u);
}

TEST_F(StartupTest, NewsIsDrawnAsPlainText) {
    // Style tags, an entity, a brace pair and a line break: the lookup below finds the item only
    // if all of them reach the draw list unchanged.
    const std::string news = "<b>Big</b> <color=red>sale</color>\n<size=80>now</size> &amp; {0}";
    toNewsPage(news);
    const GUIDrawItem* item = GUI::drawList().find(news);
    ASSERT_NE(item, nullptr) << GUI::drawList().describe();
    EXPECT_EQ(item->styleName, "defaultTextWhiteSmall");
    EXPECT_EQ(staticV::news, news);
}

TEST_F(StartupTest, LongNewsIsCutAtItsBox) {
    std::string news;
    // 60 times 48 characters is 2880, far more than a box of 400 by 200 can show.
    for (int i = 0; i < 60; ++i) news += "A long line of server news that goes on and on. ";
    toNewsPage(news);
    // The page drawn with its news and without: they differ only inside the text's box.
    RenderTarget with, without;
    with.resize(960, 640);
    without.resize(960, 640);
    GUIRenderer::Draw(with, GUI::drawList());
    // The cleared text stays cleared through the next tick, which redraws the same page without
    // it. The first picture must be taken before this.
    su->text.clear();
    tick();
    GUIRenderer::Draw(without, GUI::drawList());
    const Rect box(280, 220, 400, 200);
    int inside = 0, outside = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) {
            const Color32 a = with.pixel(x, y), b = without.pixel(x, y);
            // Compares colour only and ignores alpha. The pixel's centre decides the side: pixel
            // 679 tests as 679.5 and is inside, while 680 is outside.
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            (box.Contains(Vector2(x + 0.5f, y + 0.5f)) ? inside : outside) += 1;
        }
    // Without this lower bound a page that drew no news at all would pass the check below.
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

TEST_F(StartupTest, SavedVolumeIsAppliedAtTheStart) {
    struct Case {
        int saved, loaded;  // a step outside 0 to 3 loads as the nearest one
        float volume;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, 0.0f}, {1, 1, 0.2f}, {2, 2, 0.6f}, {3, 3, 1.0f}, {7, 3, 1.0f}, {-2, 0, 0.0f}}) {
        SCOPED_TRACE(c.saved);
        // Run by hand so that each case starts with a new directory and an empty store. The
        // framework's own SetUp and TearDown still enclose the whole loop.
        TearDown();
        SetUp();
        save(kHerd, 1, c.saved);
        // A value that no case expects, so a build that left the volume alone would fail in all of
        // them.
        AudioListener::volume = 0.5f;
        build();
        EXPECT_EQ(staticV::volumeStatus, c.loaded);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.volume);
        EXPECT_EQ(staticV::herdsString, "");  // the rest waits for the rules page
    }
}

TEST_F(StartupTest, NextSceneFollowsTheSave) {
    struct Case {
        std::string herd;
        int tutorialStatus;
        const char* scene;
    };
    // The herd is decided first: without one the tutorial status does not matter. With one, a
    // status above zero opens the map, and zero or less opens the tutorial.
    const std::vector<Case> cases = {
        {"", 0, "SceneSpirit"},       {"", 1, "SceneSpirit"}, {kHerd, 0, "SceneTutorial"},
        {kHerd, -1, "SceneTutorial"}, {kHerd, 1, "SceneMap"}, {kHerd, 2, "SceneMap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.tutorialStatus));
        staticV::herdsString = c.herd;
        staticV::tutorialStatus = c.tutorialStatus;
        EXPECT_EQ(Startup::NextScene(), c.scene);
    }
    // Through the page machine, from a real save.
    save(kHerd, 0, 3);
    build();
    tap(kAnywhere);
    // Jumps over the check, so no reply is scripted. The tap before it is still needed, because
    // the rules page is what loads the herd and tutorial status.
    su->page = 5;
    su->setText();
    untilArrow();
    tap(kArrow);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneTutorial");
}

TEST_F(StartupTest, EventSettingGoesWhereTheEventKindSays) {
    build();
    struct Case {
        int kind, animal, map;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 5, 0}, {2, 0, 5}, {3, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        // Both are cleared for each case, otherwise the 5 from kind 1 would still be there when
        // kind 2 is checked.
        staticV::eventAnimalSpawn = 0;
        staticV::eventMapSpawn = 0;
        staticV::eventType = c.kind;
        su->eventTypeSet(5);
        EXPECT_EQ(staticV::eventAnimalSpawn, c.animal);
        EXPECT_EQ(staticV::eventMapSpawn, c.map);
    }
}

TEST_F(StartupTest, SkyTurnsWithTheClock) {
    build();
    runFor(2.5);
    ASSERT_NE(RenderSettings::skybox, nullptr);
    EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_Rotation"), Time::realtimeSinceStartup * -0.4f);
    // The line above would also hold with the clock stuck at zero. This one fixes the number: 2.5
    // * -0.4 = -1.
    EXPECT_NEAR(RenderSettings::skybox->GetFloat("_Rotation"), -1.0f, 1e-4);
}

TEST_F(StartupTest, CreditButtonOpensTheSiteAndTakesThePress) {
    ASSERT_TRUE(Settings::Set("link.website", "https://maker.test/games"));
    build();
    tap(kCredit);
    EXPECT_EQ(su->page, 1);  // drawn before the full-screen button, it takes the press
    ASSERT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(Application::OpenedURLs()[0], "https://maker.test/games");
    // Pressing the credit button starts the gate as well, although the page stays the same, so the
    // tap that follows does nothing.
    EXPECT_EQ(GUI::drawList().findStyle("blank"), nullptr);  // the gate hides the greeting's button
    tap(kAnywhere);
    EXPECT_EQ(su->page, 1);
    runFor(0.2);
    tap(kAnywhere);
    EXPECT_EQ(su->page, 3);
    EXPECT_EQ(Application::OpenedURLs().size(), 1u);
}

}  // namespace
