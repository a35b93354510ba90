// Every screen of the game at 960 x 640, as the player meets it: no text of a GUI element is wider or
// taller than its element's box (its rect less the style's padding), wrapped as the style wraps it.
// The renderer cuts text at the box, so text that does not fit shows cut.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "controllers/BrainTutorial.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/SpiritSelector.h"
#include "engine/render/Font.h"
#include "engine/render/GUIRenderer.h"
#include "services/Startup.h"
#include "tests/game/BrainScreenFixture.h"

namespace {

using namespace braintest;

// "where: style "text" in (x, y, w, h) is w' x h'" for each text of the last GUI pass that is too big.
// `checked` counts the texts looked at.
std::string misfits(const std::string& where, int& checked) {
    std::ostringstream out;
    for (const GUIDrawItem& item : GUI::drawList()) {
        if (item.kind == GUIDrawKind::Texture || item.text.empty()) continue;
        ++checked;
        const Font& font = item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic
                               ? Font::Bold()
                               : Font::Regular();
        const float w = std::fabs(item.rect.width) - item.padding.horizontal();
        const float h = std::fabs(item.rect.height) - item.padding.vertical();
        const int size = item.fontSize > 0 ? item.fontSize : GUIRenderer::kDefaultFontSize;
        const Rect box(0, 0, w, h);
        const Rect text = font.textBounds(box, item.text, size, item.alignment, item.wordWrap);
        if (text.width <= w + 0.5f && text.height <= h + 0.5f) continue;
        out << where << ": " << item.styleName << " size " << size << " \"" << item.text << "\" in ("
            << item.rect.x << ", " << item.rect.y << ", " << item.rect.width << ", " << item.rect.height
            << ") takes " << text.width << " x " << text.height << "\n";
    }
    return out.str();
}

class TextFit : public BrainScreen {};

TEST_F(TextFit, EveryMapScreenAndPopupFitsItsTexts) {
    ASSERT_TRUE(Font::Regular().ok());
    start();
    std::string bad;
    int checked = 0;
    auto look = [&](const std::string& where) {
        tick(2);
        bad += misfits(where, checked);
    };
    for (int screen : {0, 1, 2, 4, 5, 6}) {
        brain->setMessageStatus(0);
        brain->setGuiStatus(screen);
        look("screen " + std::to_string(screen));
    }
    // The stat line grows with insight.
    for (int insight : {2, 3, 5, 20, 100}) {
        staticV::insightLevel = insight;
        brain->setGuiStatus(4);
        look("herd screen at insight " + std::to_string(insight));
    }
    for (int popup = 1; popup <= 12; ++popup) {
        brain->setGuiStatus(popup >= 6 && popup <= 9 ? 4 : 2);
        if (popup == 4) brain->tutorialStatus = 1;
        brain->setMessageStatus(popup);
        look("popup " + std::to_string(popup));
        // Every page of the tutorial.
        for (int page = 2; popup == 4 && page <= 4; ++page) {
            brain->tutorialStatus = page;
            look("tutorial page " + std::to_string(page));
        }
        for (int skill = 2; popup == 7 && skill <= 4; ++skill) {
            brain->unlockLevelSelected = skill;
            brain->setLevelUnlocksInfo();
            look("skill unlocks " + std::to_string(skill));
        }
    }
    EXPECT_EQ(bad, "");
    EXPECT_GT(checked, 200);
}

TEST_F(TextFit, TheStartFirstChoiceAndTutorialScreensFitTheirTexts) {
    std::string bad;
    int checked = 0;
    auto look = [&](const std::string& where) {
        tick(2);
        bad += misfits(where, checked);
    };
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneStartup"));
    tick();
    Startup* startup = FindObjectOfType<Startup>();
    ASSERT_NE(startup, nullptr);
    for (int page : {1, 3, 10}) {
        startup->page = page;
        startup->setText();
        look("start page " + std::to_string(page));
    }

    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneSpirit"));
    tick();
    SpiritSelector* choice = FindObjectOfType<SpiritSelector>();
    ASSERT_NE(choice, nullptr);
    for (int screen : {0, 1, 2, 3}) {
        choice->guiStatus = screen;
        look("first choice screen " + std::to_string(screen));
    }

    staticV::herdsString = HerdMemberRecord::DefaultRecord();
    ASSERT_TRUE(Engine::instance().loadSceneNow("SceneTutorial"));
    tickFor(1);
    BrainTutorial* tutorial = FindObjectOfType<BrainTutorial>();
    ASSERT_NE(tutorial, nullptr);
    for (int step = 1; step <= 6; ++step) {
        tutorial->tutorialStatus = step;
        tutorial->guiStatus = 2;
        tutorial->messageStatus = step == 1 || step == 3 || step == 6 ? 4 : 0;
        look("tutorial step " + std::to_string(step));
    }
    EXPECT_EQ(bad, "");
    EXPECT_GT(checked, 10);
}

}  // namespace
