// The game skin's look: every named style draws its art inside its rect (and "blank" and the text
// styles draw nothing of their own), frames keep round corners at any size, and styles that stand for
// two states look different.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RenderTarget.h"
#include "scenes/GameSkin.h"

namespace {

// The background that changed() compares with. Art painted in exactly this colour would count as
// not drawn.
const Color kBack = Color::FromBytes(30, 90, 30);

class SkinArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GUI::Reset();
        skin = GameSkin::Create();
        target.resize(200, 160);
    }
    // drawBox hands the GUI a plain pointer to the fixture's skin, so the GUI is reset while that
    // skin still exists.
    void TearDown() override { GUI::Reset(); }
    // One box of the style, drawn as the GUI records it.
    void drawBox(const std::string& style, const Rect& r, const std::string& text = "") {
        GUI::BeginPass({});
        // The style is passed by name, so the skin that defines it must be set before Box is
        // called.
        GUI::skin = skin.get();
        GUI::Box(r, text, style);
        GUI::EndPass();
        // Each box starts on a plain background, so pixels of the previous one are not counted.
        target.clearColor(kBack);
        GUIRenderer::Draw(target, GUI::drawList());
    }
    // Counts the pixels that differ from the background. x1 and y1 are excluded, so (40, 40, 100,
    // 100) covers exactly a 60 by 60 rect; each comparison that is true adds 1.
    int changed(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += target.pixels()[y * target.width() + x] != RenderTarget::Pack(kBack);
        return n;
    }
    std::vector<uint32_t> snapshot() const {
        return std::vector<uint32_t>(target.pixels(), target.pixels() + target.width() * target.height());
    }
    std::shared_ptr<GUISkin> skin;
    RenderTarget target;
};

TEST_F(SkinArtTest, EveryStyleDrawsInsideItsRectAndBlankDrawsNothing) {
    const Rect r(40, 40, 60, 60);
    for (const std::string& name : GameSkin::StyleNames()) {
        drawBox(name, r);
        int inside = changed(40, 40, 100, 100);
        int all = changed(0, 0, target.width(), target.height());
        // Equal counts mean that no changed pixel lies outside, since the inner area is part of
        // the whole.
        EXPECT_EQ(all, inside) << name << " draws outside its rect";
        bool invisible = name == "blank" || name == "defaultTextWhite" || name == "defaultTextWhiteSmall";
        // The other styles must paint more than 300 of the rect's 3600 pixels, about a twelfth.
        if (invisible)
            EXPECT_EQ(inside, 0) << name;
        else
            EXPECT_GT(inside, 300) << name << " shows almost nothing";
    }
}

TEST_F(SkinArtTest, FramesKeepRoundCornersAtAnySizeAndShowTheirText) {
    for (const char* frame : {"frame1by1", "frame2by1", "frame4by1", "frame5by1"}) {
        for (Rect r : {Rect(10, 10, 180, 140), Rect(60, 60, 60, 30)}) {
            drawBox(frame, r);
            int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
            int x1 = static_cast<int>(r.xMax()), y1 = static_cast<int>(r.yMax());
            // The outermost corner pixels stay clear; the middle of each edge is painted.
            EXPECT_EQ(changed(x0, y0, x0 + 1, y0 + 1), 0) << frame;
            // xMax and yMax lie just past the rect, so its last pixel is one less: (189, 149) for
            // the large rect.
            EXPECT_EQ(changed(x1 - 1, y1 - 1, x1, y1), 0) << frame;
            // Probes a single pixel two rows below the top edge, (100, 12) for the large rect; the
            // next check does the same from the left edge.
            EXPECT_EQ(changed((x0 + x1) / 2, y0 + 2, (x0 + x1) / 2 + 1, y0 + 3), 1) << frame;
            EXPECT_EQ(changed(x0 + 2, (y0 + y1) / 2, x0 + 3, (y0 + y1) / 2 + 1), 1) << frame;
        }
    }
    drawBox("frame2by1", Rect(10, 10, 180, 140));
    auto empty = snapshot();
    drawBox("frame2by1", Rect(10, 10, 180, 140), "Error");
    EXPECT_NE(snapshot(), empty) << "the frame's text is not drawn";
}

TEST_F(SkinArtTest, TwoStateStylesLookDifferent) {
    const std::pair<const char*, const char*> pairs[] = {
        {"gps0", "gps1"},       {"spiritEnergy", "spiritEnergyEmpty"},
        {"accept", "deny"},     {"close", "deny"},
        {"arrowLR", "arrowUD"}, {"camBG0", "camBG1"},
    };
    const Rect r(40, 40, 60, 60);
    for (auto [a, b] : pairs) {
        drawBox(a, r);
        // A copy is needed because the next drawBox paints over the target.
        auto first = snapshot();
        drawBox(b, r);
        EXPECT_NE(snapshot(), first) << a << " and " << b << " look the same";
    }
}

}  // namespace
