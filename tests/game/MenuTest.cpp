// The menu at 960 x 640 (heightScale 2: the grid cell (a, b) is at (960 - 2a, 2b), 80 x 80), its
// switches and their saving, seasons, volume, links, and the graphics tuning by frame rate.
#include <algorithm>

#include "controllers/FPS.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextMesh.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"
#include "tests/support/RecordingAudioBackend.h"

namespace {

using namespace braintest;

// QualitySettings and Application keep static state that outlives a scene, and these tests change
// both through the aa switch, the tuning and the links. They are therefore reset on either side of
// each test, after the base has set up and before it tears down.
class Menu : public BrainScene {
  protected:
    void SetUp() override {
        BrainScene::SetUp();
        QualitySettings::Reset();
        Application::Reset();
    }
    void TearDown() override {
        QualitySettings::Reset();
        Application::Reset();
        BrainScene::TearDown();
    }
    const GUIDrawList& drawn() const { return GUI::drawList(); }
    // Matches by the start of the caption, so "Volume: " finds the button at any step and
    // "tutorial" does not pick up "Interactive tutorial". The result points into the draw list, so
    // it is used before the next tick; null means no such cell was drawn.
    const GUIDrawItem* cell(const std::string& caption) const {
        for (auto& item : drawn())
            if (item.styleName == "frame1by1" && item.text.rfind(caption, 0) == 0) return &item;
        return nullptr;
    }
    int timesPlayed(int sound) const {
        return brain->soundObjs[sound]->GetComponent<AudioSource>()->timesPlayed();
    }
    // Sets the screen directly instead of tapping the menu button, so opening adds nothing to the
    // click count that tests read through timesPlayed(0).
    void openMenu() {
        brain->setGuiStatus(1);
        tick();
    }
    void press(const std::string& caption) {
        const GUIDrawItem* item = cell(caption);
        // A failed ASSERT here leaves only this helper. The calling test runs on, so its later
        // expectations can fail as well; the first message, with the drawn list, is the one to
        // read.
        ASSERT_NE(item, nullptr) << caption << "\n" << drawn().describe();
        InputInjector::tapRect(item->rect);
        tick(2);
    }
    float farClip() const { return brain->mainCamera->GetComponent<Camera>()->farClipPlane; }
    bool fpsShown() const { return brain->fps && brain->fps->activeSelf(); }
    // Looks through inactive children too. An empty string also stands for no text object at all,
    // which is how a test sees that no message was put up.
    std::string floatingText() const {
        GameObject* t = brain->obj3DTextTemp.get();
        TextMesh* m = t ? t->GetComponentInChildren<TextMesh>(true) : nullptr;
        return m ? m->text : "";
    }
    // Reads back what was stored for one setting. The live field is overwritten with -99,
    // encrypt(index) is expected to load the stored value into it, and the live value is then put
    // back. If nothing is loaded, -99 comes back and matches no expected value.
    int saved(int index, int& field) {
        const int before = field;
        field = -99;
        brain->sl->encrypt(index);
        const int value = field;
        field = before;
        return value;
    }
};

TEST_F(Menu, DrawsTheGridOfButtonsWithTheirCaptions) {
    start();
    // Shown in decimal megabytes with two places: 1234567 / 1000000 gives 1.23, where dividing by
    // 1024 * 1024 would give 1.18.
    brain->totalBytes = 1234567;
    staticV::spiritEnergy = 10;
    staticV::spiritEnergyMax = 15;
    staticV::totalTiles = 7;
    openMenu();
    EXPECT_EQ(drawn().findStyle("blackFader")->rect, Rect(0, 0, 960, 640));
    struct Cell {
        const char* caption;
        float x, y;
    };
    // Neighbouring cells lie 100 pixels apart, so a row runs leftwards from x = 880: 780, 680,
    // 580, 480. The captions are prefixes; the season's name depends on the scene's state and is
    // compared in full after the loop.
    const Cell cells[] = {{"bloom\nOn", 880, 80},
                          {"ssao\nOn", 780, 80},
                          {"dof\nOff", 680, 80},
                          {"aa\nOff", 580, 80},
                          {"fps: on", 880, 180},
                          {"Den", 780, 180},
                          {"Season:\n", 680, 180},
                          {"Re-Check Graphics", 580, 180},
                          {"Energy:\n10/15", 880, 280},
                          {"Spirit storage:\n10/50", 780, 280},
                          {"Map Tiles:\n7/50", 680, 280},
                          {"Data:\n1.23 mb", 580, 280},
                          {"Website", 880, 380},
                          {"Facebook", 780, 380},
                          {"Twitter", 680, 380},
                          {"Youtube", 580, 380},
                          {"Fan Art", 480, 380},
                          {"Volume: 3", 880, 480},
                          {"Pause/Play\nBG Sound", 780, 480},
                          {"tutorial", 680, 480},
                          {"Interactive tutorial", 580, 480}};
    for (const Cell& c : cells) {
        const GUIDrawItem* item = cell(c.caption);
        ASSERT_NE(item, nullptr) << c.caption << "\n" << drawn().describe();
        EXPECT_EQ(item->rect, Rect(c.x, c.y, 80, 80)) << c.caption;
        // The data counter is the one cell in the table that cannot be pressed.
        EXPECT_EQ(item->kind,
                  std::string(c.caption).rfind("Data", 0) == 0 ? GUIDrawKind::Label : GUIDrawKind::Button)
            << c.caption;
    }
    EXPECT_EQ(cell("Season:\n")->text, "Season:\n" + brain->seasonName);
    const GUIDrawItem* version = drawn().findContaining("Fenwisp!  V ");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(
        version->text,
        "Fenwisp!  V 2\n\n- Report any problems or features you would like to see or change.\n\nEnjoy!");
    EXPECT_EQ(version->rect, Rect(20, 80, 400, 280));
    EXPECT_NE(drawn().findStyle("close", GUIDrawKind::Button), nullptr);
}

TEST_F(Menu, WithoutBackgroundMusicThereIsNoPausePlayButton) {
    start();
    brain->soundBG = nullptr;
    openMenu();
    EXPECT_EQ(cell("Pause/Play"), nullptr);
    // A cell of the same row is still drawn, so the missing button comes from the missing music
    // and not from a menu that failed to draw.
    EXPECT_NE(cell("tutorial"), nullptr);
}

TEST_F(Menu, PausePlayTogglesTheMusicAndMakesItLoop) {
    start();
    ASSERT_TRUE(brain->soundBG);
    AudioSource* music = brain->soundBG->GetComponent<AudioSource>();
    openMenu();
    // The starting state is read, not assumed, so the test checks the toggle itself: one press
    // flips it and two bring it back.
    const bool wasPlaying = music->isPlaying();
    press("Pause/Play");
    EXPECT_NE(music->isPlaying(), wasPlaying);
    EXPECT_TRUE(music->loop);
    press("Pause/Play");
    EXPECT_EQ(music->isPlaying(), wasPlaying);
}

TEST_F(Menu, VolumeStepsReachTheSoundDevice) {
    // The device has to be in place before start(), because the scene begins its music while
    // loading and that first Play is checked below.
    RecordingAudioBackend* device = RecordingAudioBackend::Install();
    start();
    const auto music = device->of(AudioCall::Play, "BG");
    ASSERT_EQ(music.size(), 1u) << device->describe();
    EXPECT_FLOAT_EQ(music[0].volume, 0.5f);
    EXPECT_FALSE(music[0].loop);
    openMenu();
    struct Step {
        int status;
        float master;
    };
    // From full volume the presses step down to silence and wrap round to full. The music's own
    // volume is 0.5, so the device should receive 0.3, 0.1, 0 and 0.5 for it.
    for (Step step : {Step{2, 0.6f}, Step{1, 0.2f}, Step{0, 0}, Step{3, 1}}) {
        // The calls made so far are counted first, so since(from) covers this press alone.
        const size_t from = device->calls().size();
        press("Volume: ");
        ASSERT_EQ(staticV::volumeStatus, step.status);
        int clicks = 0, musicChanges = 0;
        for (const AudioCall& c : device->since(from)) {
            if (c.kind == AudioCall::Play && c.clip == "click") {
                ++clicks;
                // The click already carries the new master volume, so the volume has to change
                // before the click is played. At step 0 the click still reaches the device, with
                // volume 0.
                EXPECT_FLOAT_EQ(c.volume, step.master) << "click at step " << step.status;
            }
            if (c.kind == AudioCall::Volume && c.voice == music[0].voice) {
                ++musicChanges;
                EXPECT_FLOAT_EQ(c.volume, 0.5f * step.master) << "music at step " << step.status;
            }
        }
        EXPECT_EQ(clicks, 1) << device->describe();
        EXPECT_EQ(musicChanges, 1) << device->describe();
    }
}

TEST_F(Menu, TheMusicPlaysOnceUntilPausePlayMakesItLoopOnTheSoundDevice) {
    RecordingAudioBackend* device = RecordingAudioBackend::Install();
    start();
    // Kept as a copy, to compare its voice with calls recorded later. at(0) throws if the music
    // never started, where an index would read past the end.
    const AudioCall first = device->of(AudioCall::Play, "BG").at(0);
    AudioSource* music = brain->soundBG->GetComponent<AudioSource>();
    const float length = music->clip->length;
    // The waits below are multiples of the clip's length; with a length of zero they would pass
    // without testing anything.
    ASSERT_GT(length, 1);

    // Pause holds the voice; a second press starts the music afresh, looping from the first sample.
    openMenu();
    press("Pause/Play");
    ASSERT_EQ(device->of(AudioCall::Pause).size(), 1u) << device->describe();
    EXPECT_EQ(device->of(AudioCall::Pause)[0].voice, first.voice);
    press("Pause/Play");
    auto plays = device->of(AudioCall::Play, "BG");
    ASSERT_EQ(plays.size(), 2u) << device->describe();
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
    ASSERT_FALSE(device->of(AudioCall::Stop, "BG").empty());
    EXPECT_EQ(device->of(AudioCall::Stop, "BG")[0].voice, first.voice);
    // Two full lengths go by, enough for a pass without looping to end. The stop count staying at
    // 1, from the restart, shows that the loop holds.
    tickFor(length * 2);
    EXPECT_EQ(device->of(AudioCall::Stop, "BG").size(), 1u) << device->describe();
    EXPECT_TRUE(music->isPlaying());

    // Switched off again it ends with its pass: one stop on the device, on the game clock.
    music->loop = false;
    // Wherever playback stands within its pass, less than one length remains, so this wait covers
    // the end with half a second to spare.
    tickFor(length + 0.5);
    EXPECT_EQ(device->of(AudioCall::Stop, "BG").size(), 2u) << device->describe();
    EXPECT_FALSE(music->isPlaying());
}

// One press of a switch: `from` is written to the live field before the menu opens, `to` is
// expected in the field and in the save slot `saveIndex`, and `label` is the caption's second line
// afterwards.
struct SwitchCase {
    const char* name;
    const char* caption;
    int* field;
    int saveIndex;
    int from, to;
    const char* label;
};

class MenuSwitches : public Menu, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitches, FlipApplyAndSave) {
    start();
    const SwitchCase& c = GetParam();
    *c.field = c.from;
    openMenu();
    press(c.caption);
    EXPECT_EQ(*c.field, c.to);
    EXPECT_EQ(saved(c.saveIndex, *c.field), c.to);
    EXPECT_EQ(timesPlayed(0), 1);
    tick();
    EXPECT_NE(cell(std::string(c.caption) + "\n" + c.label), nullptr) << drawn().describe();
    // For aa the effect outside the field is checked too: on (1) means 2 samples, off (2) means
    // none.
    if (c.field == &staticV::aa) {
        EXPECT_EQ(QualitySettings::antiAliasing, c.to == 1 ? 2 : 0);
    }
}

// A switch holds 1 for on and 2 for off. The case starting from 0 pins down that a value which is
// neither turns on, so only 1 leads to off. The names become part of the test names, where gtest
// accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Switches, MenuSwitches,
                         ::testing::Values(SwitchCase{"bloomOff", "bloom", &staticV::bloom, 15, 1, 2, "Off"},
                                           SwitchCase{"bloomUnexpectedValueTurnsOn", "bloom", &staticV::bloom,
                                                      15, 0, 1, "On"},
                                           SwitchCase{"ssaoOff", "ssao", &staticV::ssao, 16, 1, 2, "Off"},
                                           SwitchCase{"dofOn", "dof", &staticV::dof, 17, 2, 1, "On"},
                                           SwitchCase{"aaOn", "aa", &staticV::aa, 18, 2, 1, "On"},
                                           SwitchCase{"aaOff", "aa", &staticV::aa, 18, 1, 2, "Off"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, TheSeasonButtonCyclesBackToTheFirstSeason) {
    start();
    // The seasons count from 1 to 5 and index these lists directly, which is why the list has six
    // entries and the press at season 5 leads to 1, not to 0.
    ASSERT_EQ(brain->seasonsFloor.size(), 6u);
    staticV::season = 5;
    // Writing the number alone applies nothing; setSeason() brings the name, fog, sky, light and
    // effects into line with it.
    brain->setSeason();
    EXPECT_EQ(brain->seasonName, "UrbanVesk");
    openMenu();
    press("Season:");
    EXPECT_EQ(staticV::season, 1);
    EXPECT_EQ(brain->seasonName, "FrostByte");
    EXPECT_EQ(RenderSettings::fogColor, Color::FromBytes(226, 239, 255, 255));
    EXPECT_EQ(RenderSettings::skybox, brain->seasonsSkybox[1]);
    EXPECT_FLOAT_EQ(brain->mapObjects[2]->GetComponent<Light>()->intensity, 0.8f);
    EXPECT_TRUE(brain->seasonsEffects1[0]->activeSelf());
    EXPECT_FALSE(brain->seasonsEffects5[0]->activeSelf());
}

TEST_F(Menu, ADestroyedSeasonEffectIsSkipped) {
    start();
    // DestroyImmediate removes the object at once, so the list holds a dead entry when setSeason()
    // goes through it. The name and light value below show that the season is applied all the
    // same.
    ObjectOps::DestroyImmediate(brain->seasonsEffects2[0].get());
    staticV::season = 2;
    brain->setSeason();
    EXPECT_EQ(brain->seasonName, "ScorchVue");
    EXPECT_FLOAT_EQ(brain->directLightSeason, 1.0f);
}

TEST_F(Menu, FourVolumePressesFromFullComeBackToFull) {
    start();
    staticV::volumeStatus = 3;
    openMenu();
    const std::pair<int, float> steps[] = {{2, 0.6f}, {1, 0.2f}, {0, 0.0f}, {3, 1.0f}};
    for (auto [status, volume] : steps) {
        press("Volume:");
        EXPECT_EQ(staticV::volumeStatus, status);
        EXPECT_FLOAT_EQ(AudioListener::volume, volume);
        EXPECT_EQ(saved(13, staticV::volumeStatus), status);
    }
    // A value outside 0 to 3 means silence. The last press left the volume at 1, so the 0 below
    // can only come from this call.
    staticV::volumeStatus = 9;
    brain->setVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
}

TEST_F(Menu, TheLinkButtonsOpenTheirAddressesSilently) {
    start();
    openMenu();
    const std::pair<const char*, const char*> links[] = {{"Website", "link.website"},
                                                         {"Facebook", "link.facebook"},
                                                         {"Twitter", "link.twitter"},
                                                         {"Youtube", "link.youtube"},
                                                         {"Fan Art", "link.fanArt"}};
    for (auto [caption, key] : links) {
        press(caption);
        ASSERT_FALSE(Application::OpenedURLs().empty());
        EXPECT_EQ(Application::OpenedURLs().back(), Settings::Get(key)) << caption;
    }
    // The exact total relies on Application::Reset() in SetUp, and shows that no press opened an
    // address twice.
    EXPECT_EQ(Application::OpenedURLs().size(), 5u);
    EXPECT_EQ(timesPlayed(0), 0);
    EXPECT_TRUE(brain->touchWaited);
    // The menu stays open after a link, which is also what lets the loop press one button after
    // another without reopening it.
    EXPECT_EQ(brain->guiStatus, 1);
}

// What one button leads to: `screen` is the guiStatus and `popup` the messageStatus expected after
// the press.
struct OpenCase {
    const char* caption;
    int screen, popup;
};

class MenuOpens : public Menu, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MenuOpens, ScreenAndPopup) {
    start();
    // Starts away from 1, so that the tutorial popup's return to the first page shows as a change.
    brain->tutorialStatus = 3;
    openMenu();
    press(GetParam().caption);
    EXPECT_EQ(brain->guiStatus, GetParam().screen);
    EXPECT_EQ(brain->messageStatus, GetParam().popup);
    EXPECT_EQ(timesPlayed(0), 1);
    if (GetParam().popup == 4) {
        EXPECT_EQ(brain->tutorialStatus, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuOpens,
                         ::testing::Values(OpenCase{"Energy:", 2, 1}, OpenCase{"Spirit storage:", 2, 3},
                                           OpenCase{"Map Tiles:", -1, 2}, OpenCase{"tutorial", 2, 4},
                                           OpenCase{"Interactive tutorial", 2, 12}),
                         [](const auto& info) {
                             std::string n = info.param.caption;
                             // gtest allows only letters, digits and underscores in a parameter's
                             // name, so "Spirit storage:" becomes "Spiritstorage".
                             n.erase(std::remove_if(n.begin(), n.end(), [](char ch) { return !isalnum(ch); }),
                                     n.end());
                             return n;
                         });

TEST_F(Menu, TheFpsButtonHidesAndShowsTheMeter) {
    start();
    openMenu();
    ASSERT_TRUE(fpsShown());
    press("fps: on");
    EXPECT_FALSE(fpsShown());
    EXPECT_EQ(brain->fpsStatus, "off");
    // Hidden, the meter still measures: the tuning reads the rate of now, not of when it was hidden.
    for (int i = 0; i < 30; ++i) Engine::instance().tick(1.0 / 30);
    // The thirty ticks make up one second at 30 frames. The fixture's own ticks run at 20 frames a
    // second, so a reading left from before the meter was hidden would be near 20 and fail.
    EXPECT_NEAR(brain->FPSscript->fps, 30, 0.5);
    // The search is for the meter's capitals; the menu's own button reads "fps: off" and is still
    // drawn.
    EXPECT_EQ(drawn().findContaining("FPS: "), nullptr);
    press("fps: off");
    EXPECT_TRUE(fpsShown());
    EXPECT_EQ(brain->fpsStatus, "on");
}

TEST_F(Menu, TheDenButtonTakesTheDenAwayAndBack) {
    start();
    ASSERT_EQ(brain->denStatus, 1);
    openMenu();
    press("Den");
    EXPECT_EQ(brain->denStatus, 2);
    press("Den");
    EXPECT_EQ(brain->denStatus, 1);
}

// ---- Graphics tuning. The map screen shows at the start; the checks come 5, 8 and 11 s later.

TEST_F(Menu, AtThirtyFramesNothingChangesAndTheMeterGoesOffAfterFiveSeconds) {
    start();
    // The engine is ticked directly because tickFor() runs at 20 frames a second. These 120 ticks
    // are 4 s, short of the first check at 5 s; the 60 that follow reach 6 s, just past it.
    for (int i = 0; i < 4 * 30; ++i) Engine::instance().tick(1.0 / 30);
    EXPECT_TRUE(fpsShown());
    EXPECT_EQ(brain->FPSscript->text, "FPS: 30");
    EXPECT_NE(drawn().find("FPS: 30"), nullptr) << "the player reads the rate on the screen";
    for (int i = 0; i < 2 * 30; ++i) Engine::instance().tick(1.0 / 30);
    EXPECT_FALSE(fpsShown());
    EXPECT_EQ(brain->fpsStatus, "off");
    EXPECT_EQ(staticV::bloom, 1);
    EXPECT_EQ(staticV::ssao, 1);
    EXPECT_FLOAT_EQ(farClip(), 60);
    EXPECT_EQ(floatingText(), "");
}

TEST_F(Menu, AtTwentyFramesEverythingIsLowered) {
    start();
    // Twelve seconds take in all three checks, the last at 11 s.
    tickFor(12);
    EXPECT_EQ(staticV::bloom, 2);
    EXPECT_EQ(staticV::ssao, 2);
    EXPECT_EQ(staticV::dof, 2);
    EXPECT_EQ(staticV::aa, 2);
    EXPECT_EQ(saved(15, staticV::bloom), 2);
    EXPECT_FLOAT_EQ(farClip(), 41);
    EXPECT_EQ(QualitySettings::skinWeights, SkinWeights::OneBone);
    EXPECT_EQ(QualitySettings::masterTextureLimit, 1);
    EXPECT_EQ(QualitySettings::particleRaycastBudget, 50);
    EXPECT_EQ(floatingText(), "Graphics adjusted.");
    EXPECT_FALSE(fpsShown());

    // Re-Check Graphics raises quality and runs the tuning again.
    openMenu();
    press("Re-Check Graphics");
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_TRUE(fpsShown());
    EXPECT_EQ(brain->fpsStatus, "on");
    EXPECT_FLOAT_EQ(farClip(), 60);
    EXPECT_EQ(QualitySettings::skinWeights, SkinWeights::TwoBones);
    EXPECT_EQ(QualitySettings::particleRaycastBudget, 100);
    EXPECT_EQ(staticV::bloom, 1);
    EXPECT_EQ(staticV::ssao, 1);
    // The re-check turns bloom and ssao back on but leaves dof off, so raising quality is not a
    // full return to the starting settings.
    EXPECT_EQ(staticV::dof, 2);
    tickFor(12);
    EXPECT_FLOAT_EQ(farClip(), 41);
    EXPECT_FALSE(fpsShown());
}

// A re-check during a tuning run replaces that run: the older one neither switches the meter off
// under the newer one nor shows its own "Graphics adjusted.".
TEST_F(Menu, ReCheckingDuringATuningRunReplacesIt) {
    start();
    const float begun = Time::time;  // the start's tuning began with the map screen
    // Between the first run's checks at 5 and 8 s, so that run is under way with checks still to
    // come when the new one starts.
    tickFor(5.6);
    openMenu();
    press("Re-Check Graphics");
    const float again = Time::time;
    auto adjustedTexts = [] {
        // Counts over all objects, since obj3DTextTemp refers to a single text and a second
        // message from the older run could go unnoticed.
        int n = 0;
        for (auto& o : Engine::instance().objects())
            if (auto* t = o->GetComponent<TextMesh>(); t && t->text == "Graphics adjusted.") ++n;
        return n;
    };
    // Waits until 11.3 s after the first run began, whatever the presses took. The newer run,
    // begun at about 5.7 s, is then past its own first check but not finished, so the meter must
    // still be on.
    tickFor(begun + 11.3 - Time::time);  // past the end the first run would have had
    EXPECT_TRUE(fpsShown());
    EXPECT_EQ(brain->fpsStatus, "on");
    EXPECT_EQ(adjustedTexts(), 0);
    tickFor(again + 11.2 - Time::time);
    EXPECT_EQ(adjustedTexts(), 1);
    EXPECT_FALSE(fpsShown());
    EXPECT_FLOAT_EQ(farClip(), 41);
}

TEST_F(Menu, AtTwentyFourThenTwentyThreeOnlyBloomStays) {
    start();
    FPS* meter = brain->FPSscript.get();
    ASSERT_NE(meter, nullptr);
    meter->enabled = false;  // the rate is set by hand
    // Both are switched on first, so that the second check has something to turn off.
    staticV::dof = staticV::aa = 1;
    meter->fps = 24;
    // Six seconds pass the check at 5 s but not the one at 8 s. At 24 frames that check gives up
    // ssao alone and the run goes on.
    tickFor(6);
    EXPECT_EQ(staticV::ssao, 2);
    EXPECT_EQ(staticV::bloom, 1);
    meter->fps = 23;
    // Now at 9 s, past the second check. At 23 frames it turns dof and aa off and the run ends
    // there: the message is up, the meter is hidden, and the view distance keeps its 60 where the
    // run at 20 frames brings it to 41.
    tickFor(3);
    EXPECT_EQ(staticV::bloom, 1);
    EXPECT_EQ(staticV::ssao, 2);
    EXPECT_EQ(staticV::dof, 2);
    EXPECT_EQ(staticV::aa, 2);
    EXPECT_EQ(QualitySettings::antiAliasing, 0);
    EXPECT_FLOAT_EQ(farClip(), 60);
    EXPECT_EQ(floatingText(), "Graphics adjusted.");
    EXPECT_FALSE(fpsShown());
}

}  // namespace
