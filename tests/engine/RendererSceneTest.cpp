// The scene as the renderer draws it: coverage of a quad in front of the camera, the far plane, facing,
// depth order, lighting, fog, sky and the view being drawn only while attached.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/gui/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RasterizerPool.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

// The half height is 60 pixels and half the view angle is 30°, so one unit at depth d covers 60 /
// (d tan 30°) pixels: 20.8 at depth 5. The pixel boxes and limits in the tests below come from
// this and have to be worked out again when the size or the angle changes.
constexpr int kW = 160, kH = 120;
const Color kSky = Color::FromBytes(0, 0, 255);

// Alpha is left out, so two colours with equal red, green and blue count as the same whatever
// their opacity.
bool same(Color32 a, Color32 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
// Takes an expected colour through the packed form that the target's pixels have, so that an exact
// comparison does not fail on rounding.
Color32 bytes(Color c) {
    return RenderTarget::Unpack(RenderTarget::Pack(c));
}

// Each test adds objects to a scene that holds just the camera, calls draw() and reads the result
// from target and stats. Exact colours can be compared because nothing shades a surface until a
// test adds a light, fog or a transparent colour.
class RendererSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Screen::SetResolution(kW, kH);
        // Screen and target have the same size, so (kW / 2, kH / 2) is the pixel on the camera's
        // axis.
        target.resize(kW, kH);
        GameObject* go = GameObject::Create("cam");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        // The tests that count a colour draw their shapes in red, green or white, so the blue
        // background never adds to a count.
        cam->backgroundColor = kSky;
    }
    void TearDown() override {
        // RenderSettings is shared by all tests in the process. The fog and skybox tests do not
        // put their changes back and rely on this reset for it.
        Engine::reset();
        Screen::SetResolution(960, 640);
    }
    // A primitive with its own unlit-looking colour (no light in the scene draws flat).
    GameObject* shape(PrimitiveType type, Vector3 pos, Color c) {
        GameObject* o = Primitives::CreatePrimitive(type);
        // Each shape gets its own material, so setting a colour here cannot recolour an earlier
        // shape. An alpha below 1 makes the shape blend with what is behind it.
        auto m = std::make_shared<Material>("Standard", "m");
        m->color = c;
        o->GetComponent<MeshRenderer>()->setSharedMaterial(m);
        o->transform()->localPosition = pos;
        return o;
    }
    void draw() {
        // The renderer lives for one call, so its counts are copied out before it goes. No engine
        // tick runs here: changes made directly to objects, the camera or the settings show in the
        // next draw().
        SceneRenderer r;
        r.render(target);
        stats = r.stats();
    }
    // Pixels of the colour inside [x0, x1) x [y0, y1).
    int count(Color c, int x0, int y0, int x1, int y1) const {
        // Only exact matches count; a pixel that shading, blending or fog has moved to another
        // value does not. The upper bounds are excluded, so the boxes 0 to 80 and 80 to 160 share
        // no column.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += same(target.pixel(x, y), bytes(c));
        return n;
    }
    // When this equals count() over a smaller box, no pixel of the colour lies outside that box.
    int countAll(Color c) const { return count(c, 0, 0, kW, kH); }

    RenderTarget target;
    Camera* cam = nullptr;
    SceneRenderer::Stats stats;
};

TEST_F(RendererSceneTest, QuadInFrontOfTheCameraCoversItsProjectedSquare) {
    // A 2 x 2 quad 5 ahead: half of it spans 1 / (5 tan 30°) of the half height, 20.8 pixels.
    GameObject* q = shape(PrimitiveType::Quad, {0, 0, 5}, Color::red());
    q->transform()->localScale = {2, 2, 1};
    draw();
    // The edge at 20.8 pixels falls between the two boxes. All 38 x 38 = 1444 inner pixels must be
    // red and no red may lie outside the 46 x 46 box; the strip between them leaves room for
    // rounding at the edge.
    const int cx = kW / 2, cy = kH / 2, inner = 19, outer = 23;
    EXPECT_EQ(count(Color::red(), cx - inner, cy - inner, cx + inner, cy + inner), 4 * inner * inner);
    EXPECT_EQ(countAll(Color::red()), count(Color::red(), cx - outer, cy - outer, cx + outer, cy + outer));
    EXPECT_TRUE(same(target.pixel(2, 2), bytes(kSky)));
    EXPECT_EQ(stats.trianglesDrawn, 2);
}

TEST_F(RendererSceneTest, TrianglesWithANonFiniteCornerAreSkipped) {
    const RasterViewport vp{0, 0, kW, kH, 0, 0, kW, kH};
    const Color c = Color::white();
    const ClipVertex good{0.5f, 0.5f, 0, 1, c}, left{-0.5f, 0.5f, 0, 1, c}, low{0, -0.5f, 0, 1, c};
    std::vector<ScreenTriangle> out;
    // The triangle must pass with finite corners first. With culling off as well, an empty list
    // further down can only come from the bad value.
    Rasterizer::setup(good, left, low, vp, CullMode::Off, out);
    ASSERT_EQ(out.size(), 1u);
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        // The bad value goes into x of corner 0, w of corner 1 and y of corner 2, so three values
        // and three corners give nine cases.
        for (int corner = 0; corner < 3; ++corner) {
            ClipVertex v[3] = {good, left, low};
            (corner == 0 ? v[corner].x : corner == 1 ? v[corner].w : v[corner].y) = bad;
            out.clear();
            Rasterizer::setup(v[0], v[1], v[2], vp, CullMode::Off, out);
            EXPECT_TRUE(out.empty()) << bad << " at corner " << corner;
            ScreenVertex s;
            EXPECT_FALSE(Rasterizer::Project(v[corner], vp, s));
        }
    }

    // In a scene: the quad with a NaN corner loses the triangles that use it, the rest draws.
    GameObject* q = shape(PrimitiveType::Quad, {0, 0, 5}, Color::red());
    q->transform()->localScale = {2, 2, 1};
    // The corner is changed in a copy, so the mesh that CreatePrimitive handed out stays whole for
    // the green quad made below.
    auto mesh = std::make_shared<Mesh>(*q->GetComponent<MeshFilter>()->sharedMesh);
    mesh->vertices[0].x = NAN;
    q->GetComponent<MeshFilter>()->sharedMesh = mesh;
    // One unit wide at depth 5, it covers about 21 x 21 = 430 pixels, centred 62 columns right of
    // the middle, clear of the red quad.
    shape(PrimitiveType::Quad, {3, 0, 5}, Color::green());
    draw();
    EXPECT_GT(countAll(Color::green()), 100);
    // The whole red quad would cover about 41.6 x 41.6 = 1730 pixels and one of its two triangles
    // 865. The limit of 882 thus admits one triangle at most, and also none if both use the bad
    // corner.
    EXPECT_LT(countAll(Color::red()), 2 * 21 * 21);
}

TEST_F(RendererSceneTest, CameraPlacementMovesTheImage) {
    // The quad to the camera's right and above shows in the upper right of the image (rows run down).
    GameObject* q = shape(PrimitiveType::Quad, {2, 1.5f, 5}, Color::red());
    // At 20.8 pixels a unit the quad lands about 31 to 52 columns right of the centre and 21 to 42
    // rows above it, well inside the quarter.
    q->transform()->localScale = {1, 1, 1};
    draw();
    // Needed before the equality below, which an image without any red would pass as 0 == 0.
    EXPECT_GT(count(Color::red(), kW / 2, 0, kW, kH / 2), 0);
    EXPECT_EQ(countAll(Color::red()), count(Color::red(), kW / 2, 0, kW, kH / 2));
}

TEST_F(RendererSceneTest, ObjectsBeyondTheFarPlaneAreNotDrawnAndCrossingOnesAreCut) {
    cam->farClipPlane = 20;
    GameObject* far = shape(PrimitiveType::Cube, {0, 0, 25}, Color::red());
    // Three units deep around 25, the cube runs from 23.5 to 26.5, so no part of it reaches the
    // far plane at 20.
    far->transform()->localScale = {3, 3, 3};
    draw();
    EXPECT_EQ(countAll(Color::red()), 0);
    // The object is dropped as a whole and does not even count as a renderer drawn.
    EXPECT_EQ(stats.renderers, 0);

    // A floor running from 2 to 40 ahead: drawn only up to the far plane, sky above the cut.
    Destroy(far);
    Engine::instance().tick(0.02);
    cam->transform()->localPosition = {0, 2, 0};
    GameObject* floor = shape(PrimitiveType::Plane, {0, 0, 21}, Color::green());
    // The plane is 10 units long before scaling, so 3.8 makes it 38: from 21 - 19 = 2 to 21 + 19 =
    // 40.
    floor->transform()->localScale = {1, 1, 3.8f};
    draw();
    // The camera looks level, which puts the horizon on the middle row. Without the cut the floor
    // would go on to depth 40, only 5.2 rows below the horizon, and show green in the rows that
    // must be sky.
    int rowOfHorizon = kH / 2;
    EXPECT_GT(count(Color::green(), 0, rowOfHorizon + 10, kW, kH), 0);
    // The far edge at depth 20 lies 2 / 20 · 60 / tan 30° ≈ 10.4 rows below the centre; above it, sky.
    EXPECT_EQ(count(Color::green(), 0, 0, kW, rowOfHorizon + 9), 0);
}

TEST_F(RendererSceneTest, BackFacesAreCulledFrontFacesDrawn) {
    // The quad faces -z, towards the camera: drawn. Turned about y it faces away: culled.
    GameObject* q = shape(PrimitiveType::Quad, {0, 0, 5}, Color::red());
    draw();
    EXPECT_GT(countAll(Color::red()), 0);
    q->transform()->localRotation = Quaternion::Euler(0, 180, 0);
    draw();
    // The quad was seen before the turn, so a count of 0 here means culling and not a missing
    // object.
    EXPECT_EQ(countAll(Color::red()), 0);

    // A mirroring scale turns the winding; the face still shows as the object looks.
    q->transform()->localRotation = Quaternion::identity();
    // A negative scale on one axis reverses the order in which the projected corners run. Culling
    // that looked at this order alone would take the front for the back and drop the quad.
    q->transform()->localScale = {-1, 1, 1};
    draw();
    EXPECT_GT(countAll(Color::red()), 0);
}

TEST_F(RendererSceneTest, GroundFacingUpShowsFromAboveNotFromBelow) {
    // Map-style ground: triangles facing +y (Cross(b - a, c - a) up), seen by a camera looking down.
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->Apply();
    // Checks the premise of the test: the edges (0, 0, 10) and (10, 0, 10) give a cross product
    // with y = 10 * 10 = 100, so the triangle faces up.
    ASSERT_GT(Vector3::Cross(mesh->vertices[1] - mesh->vertices[0], mesh->vertices[2] - mesh->vertices[0]).y,
              0);
    GameObject* g = GameObject::Create("ground");
    g->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto m = std::make_shared<Material>("Standard", "g");
    m->color = Color::green();
    g->AddComponent<MeshRenderer>()->setSharedMaterial(m);
    // The step of 3 to the side keeps the view direction from being exactly vertical, where it
    // would be parallel to the up axis and leave the camera's roll undefined.
    cam->transform()->localPosition = {0, 10, -3};
    cam->transform()->LookAt(Vector3::zero());
    draw();
    // From about 10.4 units away the ground is roughly 100 x 95 pixels, well above the limit of
    // 160 * 120 / 4 = 4800.
    EXPECT_GT(countAll(Color::green()), kW * kH / 4);
    cam->transform()->localPosition = {0, -10, -3};
    cam->transform()->LookAt(Vector3::zero());
    draw();
    EXPECT_EQ(countAll(Color::green()), 0);
}

TEST_F(RendererSceneTest, NearerSurfaceHidesFartherWhateverTheOrder) {
    GameObject* nearQ = shape(PrimitiveType::Quad, {0, 0, 4}, Color::red());
    GameObject* farQ = shape(PrimitiveType::Quad, {0, 0, 6}, Color::green());
    // The near quad is made first, so painting in order of creation would leave green in the
    // centre. It reaches 13 pixels from the centre and the far one 26, so a green frame must stay
    // visible around the red.
    nearQ->transform()->localScale = {1, 1, 1};
    farQ->transform()->localScale = {3, 3, 1};
    draw();
    EXPECT_TRUE(same(target.pixel(kW / 2, kH / 2), bytes(Color::red())));
    EXPECT_GT(countAll(Color::green()), 0);
}

TEST_F(RendererSceneTest, InactiveDisabledAndMaskedRenderersAreNotDrawn) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; what they
        // change comes in as arguments.
        void (*change)(GameObject*, Camera*);
    };
    const Case cases[] = {
        {"inactive object", [](GameObject* o, Camera*) { o->SetActive(false); }},
        {"disabled renderer",
         [](GameObject* o, Camera*) { o->GetComponent<MeshRenderer>()->enabled = false; }},
        {"layer outside the mask",
         [](GameObject* o, Camera* c) {
             // Layer 5 is bit 5 of the mask: ~(1 << 5) clears that bit and leaves the other 31
             // set.
             o->layer = 5;
             c->cullingMask = ~(1 << 5);
         }},
        {"camera disabled", [](GameObject*, Camera* c) { c->enabled = false; }},
    };
    for (const Case& c : cases) {
        GameObject* q = shape(PrimitiveType::Quad, {0, 0, 5}, Color::red());
        c.change(q, cam);
        draw();
        EXPECT_EQ(countAll(Color::red()), 0) << c.what;
        // Removed at once, since no tick runs between the cases and a leftover red quad would
        // spoil the next count.
        ObjectOps::DestroyImmediate(q);
        // The camera serves all the cases, so its changes are undone here; -1 has every bit set
        // and lets all layers through.
        cam->cullingMask = -1;
        cam->enabled = true;
    }
}

TEST_F(RendererSceneTest, DirectionalLightShadesByFacingAndSkyboxColourClears) {
    GameObject* sun = GameObject::Create("sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    // Shining along +z, onto the quad's face (it faces -z, towards the camera).
    sun->transform()->localRotation = Quaternion::Euler(0, 0, 0);
    GameObject* q = shape(PrimitiveType::Quad, {0, 0, 5}, Color::white());
    auto sky = std::make_shared<Material>("Skybox/Panoramic", "sky");
    sky->color = Color::FromBytes(200, 220, 255);
    RenderSettings::skybox = sky;
    // backgroundColor still holds kSky, so finding the sky material's colour in the corner pixel
    // shows that clearFlags chose the source.
    cam->clearFlags = CameraClearFlags::Skybox;
    draw();
    // Copied now because the second draw() overwrites the target. The light meets the face head
    // on, so white keeps its full 255.
    Color32 litSide = target.pixel(kW / 2, kH / 2);
    EXPECT_TRUE(same(target.pixel(1, 1), bytes(sky->color)));
    // Shining from behind, only the ambient light is left.
    sun->transform()->localRotation = Quaternion::Euler(0, 180, 0);
    draw();
    Color32 darkSide = target.pixel(kW / 2, kH / 2);
    EXPECT_EQ(litSide.r, 255);
    EXPECT_LT(darkSide.r, 100);
    (void)q;
}

TEST_F(RendererSceneTest, FogBlendsDistantSurfacesTowardsTheFogColour) {
    GameObject* q = shape(PrimitiveType::Quad, {0, 0, 5}, Color::red());
    RenderSettings::fog = true;
    // Linear fog grows from 0 at the start distance to 1 at the end: (5 - 0) / (10 - 0) = 0.5 for
    // this quad. Mixing red with white at 0.5 leaves red at 255 and lifts green and blue to about
    // 128.
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 10;
    RenderSettings::fogColor = Color::white();
    draw();
    // Halfway into the fog: half red, half white.
    Color32 c = target.pixel(kW / 2, kH / 2);
    EXPECT_EQ(c.r, 255);
    EXPECT_NEAR(c.g, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
    (void)q;
}

TEST_F(RendererSceneTest, TransparentMaterialBlendsOverWhatIsBehind) {
    shape(PrimitiveType::Quad, {0, 0, 6}, Color::green())->transform()->localScale = {3, 3, 1};
    // The result is 0.5 of this red plus 0.5 of what is already in the image, about 128 of each.
    // It needs the green quad to be drawn before this one, though it lies farther away.
    shape(PrimitiveType::Quad, {0, 0, 4}, Color(1, 0, 0, 0.5f));
    draw();
    Color32 c = target.pixel(kW / 2, kH / 2);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.g, 128, 3);
}

TEST_F(RendererSceneTest, MaterialSlotIDrawsSubMeshI) {
    // Two unit quads side by side in one mesh, 5 ahead: the left one sub-mesh 0, the right one 1.
    auto quad = Primitives::QuadMesh();
    auto mesh = std::make_shared<Mesh>("halves");
    std::vector<int> left, right;
    const int n = quad->vertexCount();
    // The left copy goes in first, so its vertices are 0 to n - 1 and those of the right copy n to
    // 2n - 1.
    for (float dx : {-0.5f, 0.5f})
        for (const Vector3& v : quad->vertices) mesh->vertices.push_back(v + Vector3(dx, 0, 0));
    // The triangles are repeated for each half; adding n moves an index from the left copy to the
    // same corner of the right one.
    for (int i : quad->triangles) {
        left.push_back(i);
        right.push_back(i + n);
    }
    ASSERT_TRUE(mesh->SetSubMeshes({left, right}));
    mesh->Apply();
    GameObject* o = GameObject::Create("halves");
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    o->transform()->localPosition = {0, 0, 5};
    auto flat = [](Color c) {
        auto m = std::make_shared<Material>("Standard", "m");
        m->color = c;
        return m;
    };
    auto* r = o->AddComponent<MeshRenderer>();
    const Color red = Color::red(), green = Color::green(), white = Color::white();
    const int cx = kW / 2, cy = kH / 2;

    r->setSharedMaterials({flat(red), flat(green)});
    draw();
    EXPECT_TRUE(same(target.pixel(cx - 5, cy), bytes(red)));
    EXPECT_TRUE(same(target.pixel(cx + 5, cy), bytes(green)));
    // The halves meet at x = 0, which projects onto the border between columns 79 and 80, so
    // neither colour may cross cx.
    EXPECT_EQ(count(red, 0, 0, cx, kH), countAll(red));
    EXPECT_EQ(count(green, cx, 0, kW, kH), countAll(green));
    // Each half is about 21 x 21 pixels. The tolerance of 2 * 120 / 10 = 24 lets them differ by
    // about one column.
    EXPECT_NEAR(countAll(red), countAll(green), 2 * kH / 10);

    // A slot past the last sub-mesh draws over the last one; one slot draws only sub-mesh 0.
    r->setSharedMaterials({flat(red), flat(green), flat(white)});
    // White lies at exactly the depth of the green it repeats, so this also needs a later slot to
    // win at equal depth.
    draw();
    EXPECT_TRUE(same(target.pixel(cx - 5, cy), bytes(red)));
    EXPECT_TRUE(same(target.pixel(cx + 5, cy), bytes(white)));
    r->setSharedMaterials({flat(red)});
    draw();
    EXPECT_EQ(countAll(green) + countAll(white), 0);
    // Sub-mesh 1 has no material slot now, so its place shows the background and not the red of
    // slot 0.
    EXPECT_TRUE(same(target.pixel(cx + 5, cy), bytes(kSky)));
}

TEST_F(RendererSceneTest, TheLargerDepthOffsetShowsWhereCoplanarStripsOverlap) {
    // Two long strips on the ground, overlapping in part, seen at a grazing angle: the one drawn
    // first has the larger offset and must show over the whole shared part, not in stripes.
    auto strip = [&](float x0, float x1, float angle, Color c, float offset) {
        auto mesh = std::make_shared<Mesh>("strip");
        // across is along turned by a right angle within the ground: at angle 0 they are +x and
        // +z.
        const Vector3 along(std::sin(angle), 0, std::cos(angle)), across(along.z, 0, -along.x);
        // 13 pairs of points, from 2 to 2 + 3 * 12 = 38 units ahead, make the 12 segments joined
        // below.
        for (int k = 0; k <= 12; ++k) {
            const Vector3 mid = along * (2.0f + 3.0f * static_cast<float>(k));
            mesh->vertices.push_back(mid + across * x0);
            mesh->vertices.push_back(mid + across * x1);
        }
        for (int k = 0; k < 12; ++k) {
            const int j = 2 * k;
            // Points j and j + 1 are the near pair, j + 2 and j + 3 the far pair. This order makes
            // both triangles face up; the other way round they would be culled for a camera above
            // the ground.
            mesh->triangles.insert(mesh->triangles.end(), {j, j + 2, j + 1, j + 1, j + 2, j + 3});
        }
        mesh->Apply();
        GameObject* o = GameObject::Create("strip");
        o->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto m = std::make_shared<Material>("Standard", "strip");
        m->color = c;
        m->SetFloat("_DepthOffset", offset);
        o->AddComponent<MeshRenderer>()->setSharedMaterial(m);
        return o;
    };
    cam->transform()->localPosition = {0, 1.2f, 0};
    cam->transform()->LookAt(Vector3(0, 0, 20));
    const Color red = Color::red(), green = Color::green();
    GameObject* a = strip(-0.4f, 0.3f, 0, red, 2);
    // Turned by 0.02, this strip drifts sideways as it runs on. Its near edge at -0.1 reaches the
    // other strip's edge at 0.3 after about 0.4 / 0.02 = 20 units, so the overlap narrows to a
    // point. The differing triangles also make the two depths round differently, which is what
    // would cause stripes.
    GameObject* b = strip(-0.1f, 0.6f, 0.02f, green, 1);
    // Where each covers on its own.
    b->SetActive(false);
    draw();
    // One flag per pixel, row after row: index i is column i % kW of row i / kW.
    std::vector<bool> inA(kW * kH), inB(kW * kH);
    for (int i = 0; i < kW * kH; ++i) inA[i] = same(target.pixel(i % kW, i / kW), bytes(red));
    b->SetActive(true);
    a->SetActive(false);
    draw();
    for (int i = 0; i < kW * kH; ++i) inB[i] = same(target.pixel(i % kW, i / kW), bytes(green));
    a->SetActive(true);
    draw();
    int shared = 0, wrong = 0;
    // The outermost rows and columns are skipped so that the neighbours at -1, +1, -kW and +kW
    // stay inside the masks.
    for (int y = 1; y + 1 < kH; ++y)
        for (int x = 1; x + 1 < kW; ++x) {
            bool inner = true;
            // A pixel counts as shared only when it and its four neighbours are covered by both
            // strips, which keeps the outlines out of the comparison.
            for (int d : {0, -1, 1, -kW, kW}) inner = inner && inA[y * kW + x + d] && inB[y * kW + x + d];
            if (!inner) continue;
            ++shared;
            wrong += !same(target.pixel(x, y), bytes(red));
        }
    // Without enough shared pixels the check for 0 wrong ones would prove nothing.
    EXPECT_GT(shared, 200);
    EXPECT_EQ(wrong, 0);
}

TEST_F(RendererSceneTest, TextMeshDrawsAtItsObjectAndHidesBehindNearerSurfaces) {
    GameObject* label = GameObject::Create("label");
    label->transform()->localPosition = {0, 0, 5};
    auto* text = label->AddComponent<TextMesh>();
    text->text = "HHH";
    text->anchor = TextAnchor::MiddleCenter;
    text->characterSize = 0.25f;
    text->fontSize = 40;
    text->color = Color::white();
    draw();
    int white = count(Color::white(), kW / 2 - 30, kH / 2 - 15, kW / 2 + 30, kH / 2 + 15);
    EXPECT_GT(white, 20);
    // All the white lies in the 60 x 30 box around the centre, so the label is centred on its
    // object and does not spill out.
    EXPECT_EQ(countAll(Color::white()), white);
    // Four units wide at depth 3, the quad reaches 69 pixels from the centre and so covers the
    // whole box the text was found in.
    shape(PrimitiveType::Quad, {0, 0, 3}, Color::red())->transform()->localScale = {4, 4, 1};
    draw();
    EXPECT_EQ(countAll(Color::white()), 0);
}

TEST_F(RendererSceneTest, ThreadsDoNotChangeTheImage) {
    // Overlapping, coplanar and crossing shapes of many colours, some transparent: the bands and
    // batches drawn on several threads must give exactly the one-thread image.
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform()->localRotation = Quaternion::Euler(40, 30, 0);
    cam->transform()->localPosition = {0, 3, -8};
    cam->transform()->LookAt(Vector3::zero());
    // Positions follow from i alone, so each run builds the same scene. The colours differ from
    // shape to shape, so two shapes drawn in the wrong order change pixel values; every seventh
    // shape is transparent, where the order matters most.
    for (int i = 0; i < 40; ++i) {
        PrimitiveType type = i % 3 == 0   ? PrimitiveType::Sphere
                             : i % 3 == 1 ? PrimitiveType::Cube
                                          : PrimitiveType::Quad;
        float a = i * 0.7f;
        GameObject* o =
            shape(type, {std::cos(a) * (i % 5), (i % 4) * 0.3f, std::sin(a) * (i % 6)},
                  Color(0.2f + 0.02f * i, 1 - 0.02f * i, (i * 37 % 100) / 100.0f, i % 7 == 0 ? 0.5f : 1));
        o->transform()->localRotation = Quaternion::Euler(i * 13.0f, i * 29.0f, 0);
    }
    RenderTarget one(kW, kH), many(kW, kH);
    RasterizerPool single(1), several(4);
    // Both renders see the same scene, with no tick or change between them, and each writes to its
    // own target.
    SceneRenderer(single).render(one);
    SceneRenderer(several).render(many);
    int differing = 0, drawn = 0;
    for (int i = 0; i < kW * kH; ++i) {
        // Whole packed pixels are compared with no tolerance, so a difference of one step in one
        // channel counts.
        differing += one.pixels()[i] != many.pixels()[i];
        drawn += one.pixels()[i] != RenderTarget::Pack(kSky);
    }
    // Guards against two equal but empty images: at least a tenth of the 19200 pixels must show
    // something other than sky.
    EXPECT_GT(drawn, kW * kH / 10);
    EXPECT_EQ(differing, 0);
}

TEST_F(RendererSceneTest, TheModuleDrawsOnlyWhileAViewIsAttached) {
    RenderModule* module = RenderModule::Get();
    ASSERT_NE(module, nullptr);
    shape(PrimitiveType::Quad, {0, 0, 5}, Color::red());
    Engine::instance().tick(0.02);
    EXPECT_EQ(module->framesDrawn(), 0);
    module->attachView();
    // The module draws as part of the tick and into an image of its own, so this test reads
    // module->image() and leaves target alone.
    Engine::instance().tick(0.02);
    EXPECT_EQ(module->framesDrawn(), 1);
    EXPECT_EQ(module->image().width(), kW);
    EXPECT_TRUE(same(module->image().pixel(kW / 2, kH / 2), bytes(Color::red())));
    module->detachView();
    Engine::instance().tick(0.02);
    // The count stays at 1, so the tick after detaching drew nothing.
    EXPECT_EQ(module->framesDrawn(), 1);
}

TEST_F(RendererSceneTest, EngineResetRestoresSceneWideSettings) {
    RenderSettings::fog = true;
    RenderSettings::skybox = std::make_shared<Material>();
    RenderModule::Get()->attachView();
    // After this the test reads only static settings and a module fetched anew; the scene and cam
    // belong to the engine state that was just reset.
    Engine::reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
    EXPECT_FALSE(RenderModule::Get()->viewAttached());
}

}  // namespace
