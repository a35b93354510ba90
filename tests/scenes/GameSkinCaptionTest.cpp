// Menu captions stay inside their square frame buttons at the reference screen size.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/GUISkin.h"
#include "engine/render/Font.h"
#include "scenes/GameSkin.h"

namespace {

TEST(GameSkinCaption, TheLongestMenuCaptionsWrapInsideTheirButton) {
    // 960 x 640: buttons of 40 hs are 80 pixels wide, button text is 7 hs = 14 points.
    constexpr float kButton = 80;
    constexpr int kFontSize = 14;
    const Font& font = Font::Regular();
    if (font.measure("M", kFontSize) <= 0) GTEST_SKIP() << "no font file";
    auto skin = GameSkin::Create();
    const GUIStyle& frame = skin->GetStyle("frame1by1");
    const float width = kButton - static_cast<float>(frame.padding.horizontal());
    for (const std::string caption :
         {"Re-Check Graphics", "Interactive tutorial", "Spirit storage:\n10/50", "Season:\nScorchVue"}) {
        for (const std::string& line : font.layout(caption, kFontSize, frame.wordWrap ? width : 0))
            EXPECT_LE(font.measure(line, kFontSize), width) << caption << ": " << line;
    }
}

}  // namespace
