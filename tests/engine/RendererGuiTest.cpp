// The GUI as drawn over the frame: text inside its rect at the size asked for, alignment, textures the
// right way up, draw depth, tint, and virtual-screen placement at two window sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RasterizerPool.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTarget.h"

namespace {

// Used in two ways: the colour the fixture clears to, and the colour inkOf() compares against. In
// the virtual screen test nothing here clears the frame, so that test also relies on the engine
// leaving untouched pixels exactly this black.
const Color kBack = Color::black();

struct Ink {
    int count = 0;
    // The box starts inside out so that the first pixel found sets all four sides through min and
    // max. With no ink it stays inside out and cx() and cy() mean nothing, which is why inside()
    // checks the count first.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive box of the pixels that changed
    bool inside(const Rect& r) const {
        // The ink's far sides are inclusive and the rect's are not, hence >= on one side and < on
        // the other. For Rect(40, 30, 200, 60) a last column of 239 is inside and 240 is not.
        return count > 0 && x0 >= r.xMin() && y0 >= r.yMin() && x1 < r.xMax() && y1 < r.yMax();
    }
    // Adding 1 turns the inclusive last column into the pixel's far edge: columns 10 to 19 have
    // their centre at 15, not 14.5.
    float cx() const { return (x0 + x1 + 1) / 2.0f; }
    float cy() const { return (y0 + y1 + 1) / 2.0f; }
};

// Any difference counts, so faint antialiased edge pixels widen the box too, while something drawn
// in exactly the background colour goes unnoticed.
Ink inkOf(const RenderTarget& t, uint32_t background) {
    Ink ink;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.pixels()[y * t.width() + x] != background) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

GUIDrawItem label(Rect r, const std::string& text, int size, TextAnchor anchor) {
    GUIDrawItem i;
    i.kind = GUIDrawKind::Label;
    i.rect = r;
    i.text = text;
    i.fontSize = size;
    i.textColor = Color::white();
    // A visible background would count as ink and hide where the glyphs themselves landed.
    i.backgroundColor = Color::clear();
    i.alignment = anchor;
    return i;
}

class RendererGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing font shows up as
        // this message instead of a string of wrong measurements.
        ASSERT_TRUE(Font::Regular().ok()) << "the DejaVu Sans font is needed (fonts-dejavu-core)";
        target.resize(320, 200);
        target.clearColor(kBack);
    }
    // Clearing first makes the ink that of this item alone. The picture stays in target
    // afterwards, so tests can also ignore the result and read single pixels.
    Ink draw(const GUIDrawItem& item) {
        target.clearColor(kBack);
        GUIDrawList list;
        list.add(item);
        GUIRenderer::Draw(target, list);
        return inkOf(target, RenderTarget::Pack(kBack));
    }
    RenderTarget target;
};

TEST_F(RendererGuiTest, LabelTextLandsInsideItsRect) {
    const Rect r(40, 30, 200, 60);
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        Ink ink = draw(label(r, "retrys left: 3", 16, a));
        EXPECT_GT(ink.count, 50);
        EXPECT_TRUE(ink.inside(r)) << "anchor " << static_cast<int>(a) << " ink " << ink.x0 << "," << ink.y0
                                   << " - " << ink.x1 << "," << ink.y1;
    }
}

TEST_F(RendererGuiTest, AlignmentPlacesTheTextInTheRect) {
    const Rect r(20, 20, 280, 160);
    Ink centre = draw(label(r, "Hello", 20, TextAnchor::MiddleCenter));
    EXPECT_NEAR(centre.cx(), r.center().x, 3);
    // The vertical tolerance is looser because "Hello" has no descenders, so the middle of its ink
    // need not be the middle of its line.
    EXPECT_NEAR(centre.cy(), r.center().y, 4);
    Ink upperLeft = draw(label(r, "Hello", 20, TextAnchor::UpperLeft));
    EXPECT_LT(upperLeft.x0, r.x + 6);
    EXPECT_LT(upperLeft.y0, r.y + 10);
    Ink lowerRight = draw(label(r, "Hello", 20, TextAnchor::LowerRight));
    EXPECT_GT(lowerRight.x1, r.xMax() - 6);
    // The ink must pass row 168 of a rect ending at 180. The slack leaves room for the descender
    // space that this word does not fill.
    EXPECT_GT(lowerRight.y1, r.yMax() - 12);
}

TEST_F(RendererGuiTest, FontSizeReadsAsTheEnginesPoints) {
    // A capital H of DejaVu Sans is 0.73 em tall: 29 pixels at size 40 (the pixel-height scale would
    // give 25).
    Ink h40 = draw(label(Rect(0, 0, 320, 200), "H", 40, TextAnchor::MiddleCenter));
    EXPECT_NEAR(h40.y1 - h40.y0 + 1, 29, 2);
    // 0.73 x 20 is 14.6, so 14 to 16 rows pass. The pixel-height scale would give about 12.5 and
    // fail here as well.
    Ink h20 = draw(label(Rect(0, 0, 320, 200), "H", 20, TextAnchor::MiddleCenter));
    EXPECT_NEAR(h20.y1 - h20.y0 + 1, 15, 1);
}

TEST_F(RendererGuiTest, WordWrapKeepsLinesInsideANarrowRectAndUnwrappedTextIsCutAtIt) {
    const Rect r(100, 10, 90, 180);
    GUIDrawItem item = label(r, "a few words that need more than one line", 14, TextAnchor::UpperLeft);
    Ink flat = draw(item);
    EXPECT_TRUE(flat.inside(r));
    // The last column must be 188 or 189: inside() forbids 190, so the line has to be cut right at
    // the edge and not merely end early.
    EXPECT_GE(flat.x1, r.xMax() - 2);  // one line, running to the edge
    EXPECT_LT(flat.y1 - flat.y0, 20);
    item.wordWrap = true;
    Ink wrapped = draw(item);
    EXPECT_TRUE(wrapped.inside(r));
    // Two lines at size 14 would not cover this many rows, so the text must have broken at least
    // twice.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 40);
}

TEST_F(RendererGuiTest, UnicodeTextIsDrawn) {
    Ink ink = draw(label(Rect(0, 0, 320, 200), "Zoë — ✓", 20, TextAnchor::MiddleCenter));
    Ink ascii = draw(label(Rect(0, 0, 320, 200), "Zoe - v", 20, TextAnchor::MiddleCenter));
    EXPECT_GT(ink.count, 0);
    // The count alone would pass if just the plain Z and o came out; asking for half the width of
    // the ASCII text means later characters must be drawn too.
    EXPECT_GT(ink.x1 - ink.x0, (ascii.x1 - ascii.x0) / 2);
}

TEST_F(RendererGuiTest, MissingCharactersComeFromAFallbackFaceOrAreLeftOut) {
    const Font& font = Font::Regular();
    // An emoji and a symbol the text face lacks are drawn from a fallback face.
    for (const char* text : {"\xF0\x9F\x90\xBE", "\xE2\x9C\x93"}) {  // paw prints, check mark
        SCOPED_TRACE(text);
        EXPECT_TRUE(font.has(Font::Decode(text)[0]));
        EXPECT_GT(draw(label(Rect(0, 0, 320, 200), text, 40, TextAnchor::MiddleCenter)).count, 50);
    }
    // A private-use character no face has takes no room and draws nothing (no empty box).
    const std::string none = "\xEE\x80\x80";
    EXPECT_FALSE(font.has(0xE000));
    // The unknown character sits between two letters so that any advance given to it would widen
    // the measured text.
    EXPECT_FLOAT_EQ(font.measure("x" + none + "x", 20), font.measure("xx", 20));
    EXPECT_EQ(draw(label(Rect(0, 0, 320, 200), none, 40, TextAnchor::MiddleCenter)).count, 0);
}

TEST_F(RendererGuiTest, TexturesKeepTheirTopRowAtTheTopAndMirrorOnNegativeSizes) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 1, Color::red());  // top left (rows run bottom up)
    tex->SetPixel(1, 1, Color::red());
    tex->SetPixel(0, 0, Color::blue());
    tex->SetPixel(1, 0, Color::green());  // bottom right
    GUIDrawItem item;
    item.kind = GUIDrawKind::Texture;
    item.texture = tex;
    item.rect = Rect(0, 0, 320, 200);
    draw(item);
    // Each texel covers 160 x 100 pixels and target rows run from the top down, so the sample at
    // row 20 falls in texture row 1 and the samples at row 180 in texture row 0.
    EXPECT_EQ(target.pixel(160, 20).r, 255);
    EXPECT_EQ(target.pixel(20, 180).b, 255);
    EXPECT_EQ(target.pixel(300, 180).g, 255);
    // This covers the same pixels as before but runs from right to left, so blue and green change
    // places.
    item.rect = Rect(320, 0, -320, 200);
    draw(item);
    EXPECT_EQ(target.pixel(300, 180).b, 255);
    EXPECT_EQ(target.pixel(20, 180).g, 255);
}

TEST_F(RendererGuiTest, DeeperItemsDrawBehindAndTintScalesAlpha) {
    GUIDrawItem front;
    front.kind = GUIDrawKind::Box;
    front.rect = Rect(0, 0, 320, 200);
    front.backgroundColor = Color::red();
    front.depth = 0;
    GUIDrawItem back = front;
    back.backgroundColor = Color::green();
    back.depth = 1;
    GUIDrawList list;
    // The front box is added first on purpose: drawing in list order would leave green on top.
    list.add(front);
    list.add(back);
    GUIRenderer::Draw(target, list);
    EXPECT_EQ(target.pixel(100, 100).r, 255);
    EXPECT_EQ(target.pixel(100, 100).g, 0);

    GUIDrawItem faded = front;
    faded.color = Color(1, 1, 1, 0.5f);
    draw(faded);
    // Half of 255 over the black that draw() has just cleared to gives about 128.
    EXPECT_NEAR(target.pixel(100, 100).r, 128, 2);
}

// A picture drawn again the same way is kept, not resampled: every change that shows must still
// show, each drawing must be the one a never-drawn copy of the texture gives, and large pictures and
// fills come out the same on the render threads as on one.
TEST_F(RendererGuiTest, KeptPicturesFollowEveryChangeAndThreadsDrawTheSame) {
    // Colour and alpha vary from texel to texel, so a shifted or stale picture shows up in the
    // comparison. The pixels are the same on each call, and alpha stays between 40 and 220.
    auto gradient = [] {
        auto t = std::make_shared<Texture2D>(37, 23);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                t->SetPixel32(x, y,
                              Color32{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                                      static_cast<uint8_t>((x * y) % 256), static_cast<uint8_t>(40 + x * 5)});
        return t;
    };
    auto tex = gradient();
    GUIDrawItem item;
    item.kind = GUIDrawKind::Texture;
    item.texture = tex;
    item.rect = Rect(10.25f, 5.5f, 290, 180);
    RasterizerPool one(1);
    // Each call draws into a new target over the same opaque colour, so two results differ only
    // through the item, its texture or the pool. The pixels are copied out because the target ends
    // with the call.
    auto drawn = [&](const GUIDrawItem& i, RasterizerPool* pool = nullptr) {
        RenderTarget t(320, 200);
        t.clearColor(Color(0.2f, 0.4f, 0.6f, 1));
        GUIDrawList list;
        list.add(i);
        GUIDrawItem dim;  // a translucent fill over part of it
        dim.kind = GUIDrawKind::Box;
        dim.rect = Rect(0, 100, 320, 100);
        dim.backgroundColor = Color(0, 0, 0, 0.37f);
        dim.depth = -1;
        list.add(dim);
        GUIRenderer::Draw(t, list, pool);
        return std::vector<uint32_t>(t.pixels(), t.pixels() + 320 * 200);
    };
    // What a texture never drawn before, with the same pixels, gives.
    auto fresh = [&](const GUIDrawItem& i) {
        GUIDrawItem copy = i;
        auto t = std::make_shared<Texture2D>(*tex);
        // The texel is rewritten with its own value: the picture stays the same, but the copy can
        // no longer be taken for the texture already drawn.
        t->SetPixel32(0, 0, tex->GetPixel32(0, 0));  // a version of its own
        copy.texture = t;
        // The border is kept by GUIRenderer and not in the texture, so it has to be carried over
        // to the copy by hand.
        GUIRenderer::SetBorder(t, GUIRenderer::Border(tex.get()));
        return drawn(copy, &one);
    };
    const auto first = drawn(item);
    EXPECT_EQ(drawn(item), first);
    EXPECT_EQ(fresh(item), first);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The steps add up, each working on what the one before left behind, so their order matters:
    // the gradient can come back as "new texels" only because the fill has just replaced it. The
    // negative height also turns the picture over.
    const std::vector<Change> changes = {
        {"a texel",
         [&] {
             tex->SetPixel32(18, 11, Color32{255, 0, 0, 255});
         }},
        {"every texel", [&] { tex->Fill(Color(0.1f, 0.9f, 0.3f, 0.8f)); }},
        {"new texels", [&] { tex->SetPixels32(gradient()->pixels()); }},
        {"the tint", [&] { item.color = Color(1, 0.5f, 1, 0.7f); }},
        {"half a pixel", [&] { item.rect.x += 0.5f; }},
        {"the size", [&] { item.rect.height = -170; }},
        {"the border", [&] { GUIRenderer::SetBorder(tex, RectOffset(5, 6, 3, 4)); }},
        {"the filter", [&] { tex->filterMode = FilterMode::Point; }},
    };
    auto before = first;
    for (const Change& c : changes) {
        c.apply();
        const auto now = drawn(item);
        // The first check shows that the change is visible at all, the second that the result is
        // right and not a leftover, the third that the thread count does not matter.
        EXPECT_NE(now, before) << c.what;
        EXPECT_EQ(now, fresh(item)) << c.what;
        EXPECT_EQ(drawn(item, &one), now) << c.what << ", on one thread";
        before = now;
    }
}

TEST_F(RendererGuiTest, BorderedArtKeepsItsEdgesWhenStretched) {
    // A 12 x 12 texture with a 4-texel red edge and a green middle, drawn at 300 x 120: the edges
    // stay 4 pixels wide.
    auto tex = std::make_shared<Texture2D>(12, 12);
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            tex->SetPixel(x, y, (x < 4 || x >= 8 || y < 4 || y >= 8) ? Color::red() : Color::green());
    GUIRenderer::SetBorder(tex, RectOffset(4, 4, 4, 4));
    GUIDrawItem item;
    item.kind = GUIDrawKind::Texture;
    item.texture = tex;
    item.rect = Rect(10, 40, 300, 120);
    draw(item);
    // The rect spans columns 10 to 309 and rows 40 to 159, so red ends at column 13 and row 43 and
    // starts again at column 306. Plain stretching would make each texel 25 pixels wide and carry
    // the red to column 109.
    EXPECT_EQ(target.pixel(13, 100).r, 255);
    EXPECT_EQ(target.pixel(14, 100).g, 255);
    EXPECT_EQ(target.pixel(160, 43).r, 255);
    EXPECT_EQ(target.pixel(160, 44).g, 255);
    EXPECT_EQ(target.pixel(306, 100).r, 255);
    EXPECT_EQ(target.pixel(305, 100).g, 255);
}

// A button placed as the popups place their single button: (W/2 - 20 hs, H/2 + 50 hs, 40 hs x 40 hs).
class ButtonProbe : public Behaviour {
  public:
    GUIStyle style{"probe"};
    void OnGUI() override {
        // The scale comes from the height alone, with 320 units from top to bottom: 2 at 640
        // pixels and 2.25 at 720.
        float hs = Screen::height / 320.0f;
        float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
        GUI::Button(Rect(W / 2 - 20 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", style);
    }
};

class RendererVirtualScreenTest : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
    }
    void TearDown() override {
        Engine::reset();
        // The resolution is static and outlives the test, so it is set back to keep one window
        // size from leaking into later tests.
        Screen::SetResolution(960, 640);
    }
};

TEST_P(RendererVirtualScreenTest, PopupButtonLandsWhereTheVirtualScreenPutsIt) {
    auto [w, h] = GetParam();
    Screen::SetResolution(w, h);
    auto* probe = GameObject::Create("gui")->AddComponent<ButtonProbe>();
    probe->style.normal.backgroundColor = Color::red();
    RenderModule::Get()->attachView();
    // OnGUI runs during this tick, so the resolution, the style's colour and the view are all set
    // up before it.
    Engine::instance().tick(0.02);
    const RenderTarget& img = RenderModule::Get()->image();
    ASSERT_EQ(img.width(), w);
    ASSERT_EQ(img.height(), h);
    // The button must be the only thing in the frame, as any other drawn pixel would stretch this
    // box.
    Ink ink = inkOf(img, RenderTarget::Pack(kBack));
    const float hs = h / 320.0f;
    // At 960 x 640 the button spans columns 440 to 520 and rows 420 to 500. At 1280 x 720 it spans
    // 595 to 685 and 472.5 to 562.5, and those half pixels need the tolerance of 1.
    EXPECT_NEAR(ink.x0, w / 2.0f - 20 * hs, 1);
    EXPECT_NEAR(ink.x1 + 1, w / 2.0f + 20 * hs, 1);
    EXPECT_NEAR(ink.y0, h / 2.0f + 50 * hs, 1);
    EXPECT_NEAR(ink.y1 + 1, h / 2.0f + 90 * hs, 1);
    EXPECT_EQ(img.pixel(static_cast<int>(w / 2), static_cast<int>(h / 2 + 70 * hs)).r, 255);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RendererVirtualScreenTest,
                         ::testing::Values(std::make_pair(960, 640), std::make_pair(1280, 720)));

}  // namespace
