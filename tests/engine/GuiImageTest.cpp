// Screen images: the aspect-ratio fitter's rects, the image's draw entry, and a texture drawn turned,
// mirrored and in part.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/gui/AspectRatioFitter.h"
#include "engine/gui/GUI.h"
#include "engine/gui/RawImage.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/RenderTarget.h"
#include "tests/support/GuiProbe.h"

namespace {

TEST(AspectRatioFitter, EachModeGivesItsRect) {
    struct Case {
        const char* name;
        FitMode mode;
        float ratio;
        Rect expected;
    };
    const Rect current(10, 20, 300, 100), frame(0, 0, 960, 640);
    // The frame's own ratio is 960 / 640 = 1.5. A 4:3 picture inside it takes the full height, so
    // its width is 640 * 4 / 3 = 853.333 and (960 - 853.333) / 2 = 53.333 is left on each side.
    // Covering with ratio 2 also takes the height, but gives 640 * 2 = 1280, which sticks out by
    // 160 on both sides. The keep modes use the current rect and not the frame: 300 / 2 = 150. A
    // ratio of 0 changes nothing.
    const Case cases[] = {
        {"off", FitMode::Off, 2, current},
        {"keep the width", FitMode::KeepWidth, 2, Rect(10, 20, 300, 150)},
        {"keep the height", FitMode::KeepHeight, 2, Rect(10, 20, 200, 100)},
        {"fit a narrower picture", FitMode::Inside, 4.0f / 3, Rect(53.333f, 0, 853.333f, 640)},
        {"fit a wider picture", FitMode::Inside, 2, Rect(0, 80, 960, 480)},
        {"cover with a narrower picture", FitMode::Cover, 4.0f / 3, Rect(0, -40, 960, 720)},
        {"cover with a wider picture", FitMode::Cover, 2, Rect(-160, 0, 1280, 640)},
        {"no ratio", FitMode::Inside, 0, current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect r = AspectRatioFitter::Fit(current, frame, c.mode, c.ratio);
        EXPECT_NEAR(r.x, c.expected.x, 1e-2f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-2f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-2f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-2f);
    }
}

TEST(RawImage, DrawsItsTextureFittedTurnedAndAtItsDepth) {
    ResetHeadlessGui();
    GameObject* o = GameObject::Create("picture");
    auto* image = o->AddComponent<RawImage>();
    image->texture = std::make_shared<Texture2D>(4, 2);
    // A negative width starting from the right edge mirrors the picture. The draw entry must carry
    // it as it is, since the renderer does the mirroring.
    image->uvRect = Rect(1, 0, -1, 1);
    image->depth = 5;
    o->transform()->setLocalEulerAngles(Vector3(0, 0, 90));
    auto* fitter = o->AddComponent<AspectRatioFitter>();
    fitter->mode = FitMode::Inside;
    fitter->ratio = 2;
    // One frame lets the fitter set the rect and the image add its draw entry. The expected rect
    // is that of ratio 2 inside the 960 x 640 screen: 480 high, with 80 above and below.
    Engine::instance().tick(0.02);
    const auto textures = GUI::drawList().ofKind(GUIDrawKind::Texture);
    ASSERT_EQ(textures.size(), 1u);
    const GUIDrawItem& item = *textures[0];
    EXPECT_EQ(item.rect, Rect(0, 80, 960, 480));
    EXPECT_EQ(item.uvRect, Rect(1, 0, -1, 1));
    EXPECT_NEAR(item.rotation, 90, 1e-3f);
    EXPECT_EQ(item.depth, 5);
    EXPECT_EQ(item.texture, image->texture);
}

TEST(GUIRenderer, ATurnedImageShowsItsTexelsWhereTheTurnTakesThem) {
    // A 2 x 2 texture: red lower left, green lower right, blue upper left, white upper right.
    Texture2D t(2, 2);
    // Without blending between texels, each checked pixel has exactly one texel's colour and can
    // be compared for equality.
    t.filterMode = FilterMode::Point;
    t.SetPixel(0, 0, Color::red());
    t.SetPixel(1, 0, Color::green());
    t.SetPixel(0, 1, Color::blue());
    t.SetPixel(1, 1, Color::white());
    struct Case {
        const char* name;
        Rect uv;
        float rotation;
        Color32 topLeft, bottomRight;
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // Each case names the colours expected near two opposite corners. For the quarter turn, the
    // white upper right texel moves to the upper left and the red lower left one to the lower
    // right. The mirrored case shows the same two colours, so the half turns are needed to tell
    // the two operations apart.
    const Case cases[] = {
        {"as it is", Rect(0, 0, 1, 1), 0, blue, green},
        {"a quarter turn counter-clockwise", Rect(0, 0, 1, 1), 90, white, red},
        {"a half turn", Rect(0, 0, 1, 1), 180, green, blue},
        {"mirrored", Rect(1, 0, -1, 1), 0, white, red},
        {"mirrored and turned half", Rect(1, 0, -1, 1), 180, red, white},
        {"the right half only", Rect(0.5f, 0, 0.5f, 1), 0, white, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTarget target(100, 100);
        target.clearColor(Color::black());
        GUIRenderer::DrawImageTurned(target, t, Rect(20, 20, 60, 60), c.uv, c.rotation, Color::white());
        // The image covers 20 to 80 both ways, so the two samples lie about five pixels inside its
        // corners, clear of the edges. A square turned by quarter turns covers the same area,
        // which is why the pixel at 10, 10 must stay black in all cases.
        const Color32 tl = target.pixel(25, 25), br = target.pixel(74, 74), outside = target.pixel(10, 10);
        EXPECT_EQ(RenderTarget::Pack(tl), RenderTarget::Pack(c.topLeft));
        EXPECT_EQ(RenderTarget::Pack(br), RenderTarget::Pack(c.bottomRight));
        EXPECT_EQ(outside.r + outside.g + outside.b, 0);
    }
}

}  // namespace
