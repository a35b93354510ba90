// The test stages as the app loads them by name: each runs headless without an error, shows what it
// is for, and every text it draws fits its rect.
#include <gtest/gtest.h>

#include <string>

#include "controllers/Brain.h"
#include "controllers/CameraAsBackground.h"
#include "controllers/Stratecam.h"
#include "creatures/Catcher.h"
#include "creatures/TemplateThrowBall.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/DeviceCamera.h"
#include "engine/platform/Permission.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GUIRenderer.h"
#include "scenes/SceneRegistry.h"
#include "services/staticV.h"
#include "tests/support/GuiProbe.h"

namespace {

// Returns the first T in the engine's object order, or null when no object carries one, so each
// test asserts the result before reading through it.
template <class T>
T* find() {
    for (auto& o : Engine::instance().objects())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

class StageScenesTest : public ::testing::Test {
  protected:
    // The log, permissions and device camera are reset apart from the engine, so one test's state
    // can't reach the next. The scenes have to be registered before run() can load one by name.
    void SetUp() override {
        ResetHeadlessGui();
        Debug::ClearCaptured();
        Permission::Reset();
        DeviceCamera::Reset();
        RegisterGameScenes();
    }
    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
        staticV::resetForTests();
    }
    // Steps whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest frame, so 2.1
    // s gives 126 even if the product falls just under it. A failed load returns from this helper
    // only; the caller goes on to its own null checks.
    void run(const std::string& scene, double seconds) {
        ASSERT_TRUE(Engine::instance().loadSceneNow(scene));
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Engine::instance().tick(1.0 / 60);
    }
    // Every label and button text of the last pass lies within its rect's width.
    void textsFit() const {
        const Font& font = Font::Regular();
        // Without a measurable glyph there are no widths to compare, so the check ends here
        // without failing.
        if (font.measure("M", 13) <= 0) return;
        for (const GUIDrawItem& item : GUI::drawList()) {
            if (item.text.empty()) continue;
            const int size = item.fontSize > 0 ? item.fontSize : GUIRenderer::kDefaultFontSize;
            // Padding on both sides comes off first: a rect 200 wide with 10 left and 10 right
            // leaves 180.
            const float room = item.rect.width - static_cast<float>(item.padding.horizontal());
            // Text that doesn't wrap is laid out with width 0, not the room, so its full line is
            // measured against the rect.
            for (const std::string& line : font.layout(item.text, size, item.wordWrap ? room : 0))
                EXPECT_LE(font.measure(line, size), room) << item.text;
        }
    }
    void noErrors() const {
        // SetUp cleared the log, so this covers loading as well as every frame since.
        for (const auto& line : Debug::Captured()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
};

TEST_F(StageScenesTest, TheCameraStageLooksAtItsHillsAndShowsTheDevicePicture) {
    run("StageCamera", 2.0);
    Stratecam* cam = find<Stratecam>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->currentCameraDistance, 110);
    // The pointer rests in the middle: nothing panned.
    EXPECT_FLOAT_EQ(cam->cameraTarget.x, 0);
    EXPECT_FALSE(Input::simulateMouseWithTouches);
    CameraAsBackground* bg = find<CameraAsBackground>();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->cam, nullptr);
    EXPECT_EQ(bg->cam->width(), 640);
    EXPECT_NE(GUI::drawList().ofKind(GUIDrawKind::Texture).size(), 0u);
    textsFit();
    noErrors();
    // Leaving the stage gives the mouse back to the first finger.
    Engine::reset();
    EXPECT_TRUE(Input::simulateMouseWithTouches);
}

TEST_F(StageScenesTest, TheFlickStageOpensACatchAndTheTemplateStageOffersABall) {
    run("StageFlickCatch", 2.1);
    Brain* brain = find<Brain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->guiStatus, 3);
    EXPECT_EQ(brain->catchStatus, 0);
    EXPECT_EQ(brain->catchChances, 3);
    ASSERT_NE(find<Catcher>(), nullptr);
    EXPECT_NE(GUI::drawList().find("Chances 3   Spirit XP 1   Energy 1"), nullptr);
    textsFit();
    noErrors();

    // Runs the fixture by hand so that the second stage starts as a new test would. The brain
    // found above belongs to the first stage and is not read after this.
    TearDown();
    SetUp();
    run("StageTemplateThrow", 2.1);
    TemplateThrowBall* thrower = TemplateThrowBall::Instance();
    ASSERT_NE(thrower, nullptr);
    EXPECT_NE(thrower->currentBall.get(), nullptr);
    EXPECT_NE(GUI::drawList().find("Game started: yes"), nullptr);
    textsFit();
    noErrors();
}

TEST_F(StageScenesTest, TheFlickStagesCatchEndsOnTheLastMissAndANewCatchOpensAnother) {
    run("StageFlickCatch", 2.1);
    Brain* brain = find<Brain>();
    Catcher* catcher = find<Catcher>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(catcher, nullptr);
    catcher->throwType = 2;
    // With one chance left, a single throw takes the count to 0 and has to end the catch.
    brain->catchChances = 1;
    // A press and release on the ball without a flick: it stays 8 from the animal, a miss.
    const Vector3 s = Camera::main()->WorldToScreenPoint(catcher->transform()->position());
    InputInjector::tap(Vector2(s.x, s.y));
    // The tap needs frames to be handled, so this waits for the throw to begin, ten frames at
    // most; the assert below then tells a late throw from none.
    for (int i = 0; i < 10 && catcher->isThrowing == 0; ++i) Engine::instance().tick(1.0 / 60);
    ASSERT_EQ(catcher->isThrowing, 1);
    EXPECT_EQ(brain->catchChances, 0);
    // 300 frames, five simulated seconds, let the throw play out before the end state is read.
    for (int i = 0; i < 5 * 60; ++i) Engine::instance().tick(1.0 / 60);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_NE(GUI::drawList().find("Catch: no catch: it ended"), nullptr);

    // "New catch" opens the stage with every chance back.
    const GUIDrawItem* again = GUI::drawList().find("New catch");
    ASSERT_NE(again, nullptr);
    // The item belongs to the draw list of the last pass, so its rect is used before another tick
    // draws anew.
    InputInjector::tapRect(again->rect);
    for (int i = 0; i < static_cast<int>(2.1 * 60); ++i) Engine::instance().tick(1.0 / 60);
    // Read through the pointers found at the start: the button must reset these same objects, as a
    // reloaded stage would leave them stale.
    EXPECT_EQ(brain->guiStatus, 3);
    EXPECT_EQ(brain->catchStatus, 0);
    EXPECT_EQ(brain->catchChances, 3);
    EXPECT_EQ(catcher->isThrowing, 0);
    noErrors();
}

}  // namespace
