/*
 * Checks how cameras turn world points into pixels and viewport fractions and back, which camera
 * counts as the main one, and how the matrix type behaves under scale, rotation and inversion. The
 * fixture sets the screen to 800 by 600, and the literal pixel values in the tests rest on that
 * size. Cameras from makeCamera are shifted and tilted, so a swapped axis or sign shows up, while
 * the field of view test leaves its camera unmoved so that world z equals distance ahead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/gui/Screen.h"
#include "engine/render/Camera.h"

namespace {

// Compares component by component with an absolute tolerance. A failure is reported at these lines
// rather than at the caller, and it does not end the test.
void expectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class RenderCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        // Cameras left by an earlier test would otherwise still be candidates for Camera::main.
        Engine::reset();
        Debug::SetMuted(true);
        Screen::SetResolution(800, 600);
    }
    void TearDown() override { Screen::SetResolution(960, 640); }

    Camera* makeCamera(const char* name = "cam", const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->localPosition = {1, 2, 3};
        go->transform()->localRotation = Quaternion::Euler(30, 45, 0);
        return go->AddComponent<Camera>();
    }
};

TEST_F(RenderCameraTest, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = makeCamera("other", "Untagged");
    Camera* first = makeCamera("first");
    Camera* second = makeCamera("second");
    // Tag first, then creation order: "other" is older but lacks the tag, so "first" wins over
    // "second".
    EXPECT_EQ(Camera::main(), first);
    first->enabled = false;
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The tag plays no part in this list, but disabled and inactive cameras are left out of it, so
    // only the untagged one remains.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
    first->enabled = true;
    EXPECT_EQ(Camera::main(), first);

    // A destroyed camera is gone from the list once the frame ends.
    Engine::instance().destroy(first->gameObject(), 0);
    Engine::instance().tick(0.1);
    // "second" is still inactive and "other" has the wrong tag, so nothing qualifies once "first"
    // is gone.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderCameraTest, CentreRayRunsAlongForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        Camera* cam = makeCamera();
        cam->orthographic = ortho;
        cam->nearClipPlane = 0.5f;
        Transform* t = cam->transform();
        Ray r = cam->ScreenPointToRay({400, 300, 0});
        expectNear(r.direction, t->forward(), 1e-5f);
        expectNear(r.origin, t->position() + t->forward() * 0.5f, 1e-4f);
        // Off-centre rays of a perspective camera spread out; an orthographic camera's stay parallel.
        Ray corner = cam->ScreenPointToRay({0, 0, 0});
        if (ortho)
            expectNear(corner.direction, t->forward(), 1e-5f);
        else
            EXPECT_GT(Vector3::Angle(corner.direction, t->forward()), 20.0f);
    }
}

TEST_F(RenderCameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 screen;
    };
    // x and y are pixels, z is the distance ahead of the camera. The perspective cases take in the
    // centre, two opposite corners and a fractional pixel.
    const Case cases[] = {{false, {400, 300, 10}},   {false, {0, 0, 1}},   {false, {800, 600, 250}},
                          {false, {123.5f, 480, 3}}, {true, {17, 590, 7}}, {true, {400, 300, 900}}};
    for (const Case& c : cases) {
        Camera* cam = makeCamera();
        cam->orthographic = c.ortho;
        Vector3 world = cam->ScreenToWorldPoint(c.screen);
        Vector3 back = cam->WorldToScreenPoint(world);
        // The tolerance grows with depth because float error does: 0.002 at depth 1, 0.5 at depth
        // 250.
        expectNear(back, c.screen, 2e-3f * std::max(1.0f, c.screen.z));

        // The ray through the pixel passes through the world point at that depth.
        Ray r = cam->ScreenPointToRay(c.screen);
        // Nearest point to world on the ray, which relies on a unit direction. GetPoint(z) would
        // not do: z is measured along the camera's forward axis, so an off-centre perspective ray
        // is longer than z when it gets there.
        Vector3 along = r.origin + r.direction * Vector3::Dot(world - r.origin, r.direction);
        expectNear(along, world, 1e-3f * std::max(1.0f, c.screen.z));
        // Moving along the ray changes the depth but not the pixel, so only x and y are compared.
        Vector3 far = cam->WorldToScreenPoint(r.GetPoint(40));
        EXPECT_NEAR(far.x, c.screen.x, 0.05f);
        EXPECT_NEAR(far.y, c.screen.y, 0.05f);

        // Viewport x and y are fractions of the screen: pixel (123.5, 480) becomes (0.154375,
        // 0.8). z still carries the depth, which the way back below needs.
        Vector3 vp = cam->WorldToViewportPoint(world);
        EXPECT_NEAR(vp.x, c.screen.x / 800, 1e-4f);
        EXPECT_NEAR(vp.y, c.screen.y / 600, 1e-4f);
        expectNear(cam->ViewportToWorldPoint(vp), world, 2e-3f * std::max(1.0f, c.screen.z));
    }
}

TEST_F(RenderCameraTest, FieldOfViewIsVerticalAndDepthIsUnclippedDistance) {
    GameObject* go = GameObject::Create("cam");
    Camera* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 60;
    // A point 30 degrees above the axis lies on the top edge; the horizontal edge follows the aspect.
    float d = 10;
    // With 60 degrees in all, half is 30, so at distance 10 the top edge is 10 * tan(30) = 5.77
    // up. The side edge is 4/3 of that, 7.70, for the 800 by 600 aspect.
    Vector3 top = cam->WorldToScreenPoint({0, d * std::tan(30 * Mathf::Deg2Rad), d});
    EXPECT_NEAR(top.x, 400, 1e-3f);
    EXPECT_NEAR(top.y, 600, 1e-2f);
    float halfW = d * std::tan(30 * Mathf::Deg2Rad) * 800.0f / 600.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({halfW, 0, d}).x, 800, 1e-2f);

    // z is the distance in front of the camera: exactly the far plane there, beyond it past it, and
    // negative behind the camera.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 60}).z, 60, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint({3, -2, 41}).z, 41, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 200}).z, 200, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -5}).z, -5, 1e-4f);
    // A point in the camera's own plane stays finite.
    Vector3 side = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));

    // The matrices agree: the far plane maps to depth +1 in clip space, the near plane to -1.
    Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // MultiplyPoint has to divide by w here, as the projection is a perspective one.
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, 60}).z, 1, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, cam->nearClipPlane}).z, -1, 1e-4f);
    // Camera space looks down -z while the transform's forward is +z, so the sign flips between
    // the two.
    expectNear(cam->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -5}), {0, 0, 5}, 1e-5f);
}

TEST_F(RenderCameraTest, ViewportRectOffsetsScreenPoints) {
    Camera* cam = makeCamera();
    // The right half of the screen covers pixels 400 to 800, which puts its centre at x = 600.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_EQ(cam->pixelHeight(), 600);
    Ray centre = cam->ScreenPointToRay({600, 300, 0});
    expectNear(centre.direction, cam->transform()->forward(), 1e-5f);
    Vector3 s = cam->WorldToScreenPoint(cam->transform()->position() + cam->transform()->forward() * 5);
    EXPECT_NEAR(s.x, 600, 1e-2f);
}

TEST(Matrix4x4Test, TrsInverseAndProductsAgreeWithTransforms) {
    Quaternion q = Quaternion::Euler(10, 70, -25);
    Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, q, {2, 0.5f, 3});
    Vector3 p{0.3f, -4, 2};
    // Scale comes first, then rotation, then translation: p is scaled to (0.6, -2, 6) before q
    // turns it.
    expectNear(m.MultiplyPoint3x4(p), Vector3(1, -2, 3) + q * Vector3::Scale(p, {2, 0.5f, 3}), 1e-5f);
    // A direction is scaled and rotated but not moved, so the translation must not appear.
    expectNear(m.MultiplyVector({0, 1, 0}), q * Vector3(0, 0.5f, 0), 1e-5f);
    Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    expectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
    // A singular matrix inverts to zero rather than to infinities.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1}).inverse();
    for (float v : flat.m) EXPECT_EQ(v, 0.0f);
}

}  // namespace
