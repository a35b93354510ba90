// The GUI frame and the map HUD at 960 x 640 (heightScale 2): what each screen draws, where and in
// which style, and what its buttons do.
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUISkin.h"
#include "engine/render/Font.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

class HUD : public BrainScene {
  protected:
    const GUIDrawList& drawn() const { return GUI::drawList(); }
    // Looks among buttons only, so a plain drawing of the same style is not found; null means that
    // no such button was drawn.
    const GUIDrawItem* button(const std::string& style) const {
        return drawn().findStyle(style, GUIDrawKind::Button);
    }
    void expectRect(const GUIDrawItem* item, Rect r) const {
        // An ASSERT in a void helper leaves only the helper. The failure is recorded, but the
        // calling test runs on.
        ASSERT_NE(item, nullptr) << drawn().describe();
        EXPECT_EQ(item->rect, r) << item->styleName << "\n" << drawn().describe();
    }
    int timesPlayed(int sound) const {
        return brain->soundObjs[sound]->GetComponent<AudioSource>()->timesPlayed();
    }
    void tap(const GUIDrawItem* item) {
        ASSERT_NE(item, nullptr) << drawn().describe();
        // The tap goes to the rectangle that was drawn, so it follows the layout. Two frames are
        // run so that the tap has been handled before the caller checks its effects.
        InputInjector::tapRect(item->rect);
        tick(2);
    }
};

TEST_F(HUD, TheLoadingScreenDarkensEverythingUnderItsText) {
    // load() is used in place of start(), because the loading text has to be still on the screen.
    load(kSixHerd);
    brain->fps->SetActive(false);  // the frame-rate meter draws on every screen
    tick();
    ASSERT_EQ(drawn().size(), 2u) << drawn().describe();
    expectRect(drawn().findStyle("blackFader"), Rect(0, 0, 960, 640));
    const GUIDrawItem* text = drawn().find("loading..");
    // The text is centred: 360 + 240 / 2 = 480 and 280 + 80 / 2 = 320 are the middle of 960 x 640.
    expectRect(text, Rect(360, 280, 240, 80));
    EXPECT_EQ(text->styleName, "defaultTextWhite");
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->textColor, Color::white());
    bool traced = false;
    for (auto& e : Trace::EventsOf("gui-text"))
        traced = traced || e.details.find("loading..") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(HUD, TheMapHudDrawsHealthGpsEnergyPipsAndTheTopRightButtons) {
    start();
    staticV::spiritEnergy = 10;
    staticV::spiritEnergyMax = 15;
    tick();
    EXPECT_EQ(drawn().findStyle("blackFader"), nullptr);
    // The bar spans the whole width at full health and 480 at half. It lies on the bottom edge,
    // since 630 + 10 = 640.
    const float health = 960 / staticV::alphaHealthMax * staticV::alphaHealth;
    expectRect(drawn().findStyle("healthBar"), Rect(0, 630, health, 10));
    const GUIDrawItem* zag = drawn().findStyle("healthBarZag");
    ASSERT_NE(zag, nullptr);
    // The marker's x is left out on purpose of the checks, as it moves on with every frame.
    EXPECT_EQ(zag->rect.width, 60);
    EXPECT_EQ(zag->rect.y, 610);
    expectRect(button("gps0"), Rect(0, 0, 60, 60));
    expectRect(button("menu"), Rect(800, 0, 60, 60));
    expectRect(button("herd"), Rect(900, 0, 60, 60));
    expectRect(button("scores"), Rect(700, 0, 60, 60));

    // Spirit energy 10 of 15.
    auto full = drawn().withStyle("spiritEnergy");
    auto empty = drawn().withStyle("spiritEnergyEmpty");
    ASSERT_EQ(full.size(), 10u);
    ASSERT_EQ(empty.size(), 5u);
    EXPECT_EQ(full[0]->rect, Rect(80, 14, 14, 30));
    EXPECT_EQ(full[9]->rect, Rect(80 + 9 * 14, 14, 14, 30));
    EXPECT_EQ(empty[0]->rect, Rect(80 + 10 * 14, 14, 14, 30));

    // Font sizes follow the screen height.
    EXPECT_EQ(brain->skin->customStyles[3].fontSize, 40);
    EXPECT_EQ(brain->skin->customStyles[5].fontSize, 24);
    EXPECT_EQ(brain->skin->customStyles[66].fontSize, 14);
    EXPECT_EQ(brain->skin->button.fontSize, 14);
    EXPECT_EQ(brain->skin->textField.fontSize, 14);
}

TEST_F(HUD, ItemsKeepClearOfTheCutOutAndOfflinePlayHasNoScoresButton) {
    // Both settings are made before start(), so they hold from the first frame of the scene. The
    // safe area runs from 30 to 930, and items on either side move inward by 30: gps from 0 to 30,
    // herd from 900 to 870.
    Screen::safeArea = Rect(30, 0, 900, 640);
    staticV::playOffline = true;
    start();
    tick();
    EXPECT_EQ(brain->notchMargin, 30);
    expectRect(button("gps0"), Rect(30, 0, 60, 60));
    expectRect(button("menu"), Rect(770, 0, 60, 60));
    expectRect(button("herd"), Rect(870, 0, 60, 60));
    EXPECT_EQ(button("scores"), nullptr);
    EXPECT_EQ(drawn().withStyle("spiritEnergy")[0]->rect.x, 110);
}

TEST_F(HUD, TheHealthMarkerRunsAlongTheBarAndStartsAgain) {
    staticV::alphaHealth = 1;
    // Only the part of the save before the first slash is replaced; the herd after it stays that
    // of kSixHerd. With a health of 1 the bar is short, so the marker soon reaches its end.
    start("8|1|0|0||3|0|1|1|1|0|0|1" + kSixHerd.substr(kSixHerd.find('/')));
    const float width = brain->healthBarWidth;
    ASSERT_GT(width, 0);
    const float zag = brain->healthBarWidthZag;
    tick();
    // The marker moves by 2 a frame and goes back to 0 once it would pass the bar. On a bar 20
    // wide, 18 becomes 20, which is not beyond the end, and the next frame gives 0.
    EXPECT_FLOAT_EQ(brain->healthBarWidthZag, zag + 2 > width ? 0 : zag + 2);
    tickUntil([&] { return brain->healthBarWidthZag == 0; }, 20);
    EXPECT_EQ(brain->healthBarWidthZag, 0);
}

TEST_F(HUD, UnderAPopupTheMapDarkensTheTopRightButtonsHideAndGpsDoesNothing) {
    start();
    brain->setMessageStatus(1);
    tick();
    const GUIDrawItem* fader = drawn().findStyle("blackFader");
    expectRect(fader, Rect(0, 0, 960, 640));
    EXPECT_NE(button("gps0"), nullptr);
    // The GPS button is still drawn, but earlier than the fader and so beneath it. That is why it
    // has to be tapped to show that it does nothing, while the other three are simply absent.
    EXPECT_LT(button("gps0")->order, fader->order);
    EXPECT_EQ(button("menu"), nullptr);
    EXPECT_EQ(button("herd"), nullptr);
    EXPECT_EQ(button("scores"), nullptr);
    tap(button("gps0"));
    EXPECT_EQ(brain->locationStatus, 0);
    EXPECT_EQ(timesPlayed(27), 0);
}

TEST_F(HUD, NoScreenUnderTheExplorationLimitOnlyTheDarkening) {
    start();
    // With the meter on, the first item of the list need not be the fader, and the check of
    // drawn()[0] depends on that.
    brain->fps->SetActive(false);  // the frame-rate meter draws on every screen
    brain->TotalTiles(51);
    tick();
    ASSERT_FALSE(drawn().empty());
    EXPECT_EQ(drawn()[0].styleName, "blackFader") << "the darkening comes first: no screen beneath it";
    expectRect(drawn().findStyle("blackFader"), Rect(0, 0, 960, 640));
    for (const char* hud : {"healthBar", "gps0", "gps1", "menu", "herd", "scores", "spiritEnergy", "spiritEnergyEmpty"})
        EXPECT_EQ(drawn().findStyle(hud), nullptr) << hud << " drawn under the exploration-limit popup";
    EXPECT_NE(drawn().findStyle("frame2by1"), nullptr) << "the popup itself is drawn over the darkening";
}

TEST_F(HUD, OpeningAPopupSwitchesGpsFollowOffOnce) {
    start();
    // The status is set directly, without the button, so only the popup can have switched it back
    // to 0.
    brain->locationStatus = 1;
    brain->setMessageStatus(3);
    tick();
    EXPECT_EQ(brain->locationStatus, 0);
}

TEST_F(HUD, TheGpsButtonFollowsThenStopsAndItsFirstPressMovesTheAlphaAndRemovesTheDen) {
    start();
    ASSERT_TRUE(brain->currentDen);
    tap(button("gps0"));
    EXPECT_EQ(brain->locationStatus, 1);
    EXPECT_TRUE(brain->gotGPSOnce);
    EXPECT_FALSE(brain->currentDen);
    EXPECT_EQ(timesPlayed(27), 1);
    tick();
    EXPECT_NE(button("gps1"), nullptr);

    tap(button("gps1"));
    EXPECT_EQ(brain->locationStatus, 0);
    tap(button("gps0"));
    EXPECT_EQ(brain->locationStatus, 1);
    // The sound plays on each press, whether it turns following on or off: on, off, on makes
    // three.
    EXPECT_EQ(timesPlayed(27), 3);
}

TEST_F(HUD, TheMenuButtonOpensTheMenuAndItsCloseButtonReturnsToTheMap) {
    start();
    tap(button("menu"));
    EXPECT_EQ(brain->guiStatus, 1);
    EXPECT_FALSE(brain->touchWaited);
    EXPECT_EQ(timesPlayed(0), 1);
    // touchWaited is false just after the menu opens, so some time passes before the next tap.
    tickFor(0.3);
    // The close button takes the very place that the herd button has on the map.
    expectRect(button("close"), Rect(900, 0, 60, 60));
    tap(button("close"));
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->messageStatus, 0);
    EXPECT_EQ(timesPlayed(1), 1);
}

TEST_F(HUD, TheHerdButtonShowsTheHerdStageAndItsCloseButtonTheMap) {
    start();
    tap(button("herd"));
    EXPECT_EQ(brain->guiStatus, 4);
    EXPECT_TRUE(on(stage(brain->herdObjects, 0)));
    EXPECT_FALSE(on(stage(brain->mapObjects, 1)));
    // The herd stage uses the first skybox whatever the season; closing it has to bring the
    // season's own one back.
    EXPECT_EQ(RenderSettings::skybox, brain->seasonsSkybox[0]);
    tickFor(0.3);
    expectRect(drawn().findStyle("arrowLR"), Rect(440, 500, 80, 80));
    // The up and down arrow belongs to the choice of a spirit form, which has not been opened
    // here.
    EXPECT_EQ(drawn().findStyle("arrowUD"), nullptr);

    tap(button("close"));
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_FALSE(on(stage(brain->herdObjects, 0)));
    EXPECT_TRUE(on(stage(brain->mapObjects, 1)));
    EXPECT_EQ(RenderSettings::skybox, brain->seasonsSkybox[staticV::season]);
    // Closing switches off stage 0 of the herd objects, but stage 2 must be on while the map is
    // shown.
    EXPECT_TRUE(on(stage(brain->herdObjects, 2)));
}

TEST_F(HUD, StickerChoiceDrawsItsOutlinesAndCloseEndsItFirst) {
    start();
    brain->startHerd();
    brain->selectingSpiritForm = true;
    brain->selectingSticker = true;
    tick();
    expectRect(drawn().findStyle("stickerOutlineTop"), Rect(0, 0, 320, 80));
    // The bottom and right pieces mirror the top and left ones about the middle of the screen: 640
    // + 320 = 960 and 560 + 80 = 640.
    expectRect(drawn().findStyle("stickerOutlineBottom"), Rect(640, 560, 320, 80));
    expectRect(drawn().findStyle("stickerOutlineLeft"), Rect(0, 0, 80, 320));
    expectRect(drawn().findStyle("stickerOutlineRight"), Rect(880, 320, 80, 320));
    expectRect(drawn().findStyle("arrowUD"), Rect(100, 480, 80, 80));
    expectRect(drawn().findStyle("arrowLRsticker"), Rect(100, 480, 80, 80));
    expectRect(drawn().find("(swipe)"), Rect(80, 560, 120, 30));

    tap(button("close"));
    // One press ends only the innermost choice. The herd screen, status 4, stays open and would
    // need another press.
    EXPECT_FALSE(brain->selectingSticker);
    EXPECT_EQ(brain->guiStatus, 4);

    // While a name is typed the close button is not there.
    brain->inputFieldActive = 1;
    tick();
    EXPECT_EQ(button("close"), nullptr);
    EXPECT_EQ(drawn().findStyle("arrowLR"), nullptr);
}

// The frame rate is read on the screen, in the lower left above the health bar, clear of the HUD's
// buttons, and its text fits its plate.
TEST_F(HUD, TheFrameRateShowsInTheLowerLeftWhileItsDisplayIsOn) {
    start();
    tickFor(0.5);
    const GUIDrawItem* rate = drawn().findContaining("FPS: ");
    ASSERT_NE(rate, nullptr) << drawn().describe();
    // A rate of 20 matches frames of 1 / 20 = 0.05 s. The plate ends at 576 + 24 = 600, above the
    // health marker, which begins at 610.
    EXPECT_EQ(rate->text, "FPS: 20");
    EXPECT_EQ(rate->rect, Rect(8, 576, 88, 24));
    for (const GUIDrawItem* b : drawn().ofKind(GUIDrawKind::Button))
        EXPECT_FALSE(b->rect.Overlaps(rate->rect)) << b->styleName;
    const Font& font = Font::Regular();
    // Without usable font metrics the measured width is 0 and the comparison would prove nothing,
    // so it is skipped. The text measured has three digits, to leave room for rates above 99.
    if (font.measure("M", rate->fontSize) > 0) {
        EXPECT_LE(font.measure("FPS: 120", rate->fontSize), rate->rect.width);
    }
    brain->fps->SetActive(false);
    tick();
    EXPECT_EQ(drawn().findContaining("FPS: "), nullptr);
}

// Floating texts over the map go after their time instead of piling up.
TEST_F(HUD, FloatingTextsGoAfterTwoSeconds) {
    start();
    ObjectRef<GameObject> text(brain->floatingText("Restored!", player()->transform()->position()));
    ASSERT_TRUE(text);
    // The two waits lie on either side of the limit, 1.9 s and 2.1 s, and the reference turns
    // false when the text is destroyed.
    tickFor(1.9);
    EXPECT_TRUE(text);
    tickFor(0.2);
    EXPECT_FALSE(text);
}

}  // namespace
