/*
 * Checks the built-in shapes: their size, vertex and triangle counts, winding and normals, and the
 * objects CreatePrimitive makes from them. Orientation is tested through faceNormal, which works
 * from the triangle indices alone and so can be held against the stored normals. The collider hook
 * is a static shared by the whole process, so the fixture saves it before each test and puts it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {

class RenderPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        // Saved after InstallEngineModules, so that a hook installed by that call is the one
        // restored.
        savedHook_ = Primitives::addCollider;
    }
    // The physics module installs the hook once per process; later tests need it back.
    void TearDown() override { Primitives::addCollider = savedHook_; }

private:
    std::function<void(GameObject&, PrimitiveType)> savedHook_;
};

// t is the position of the triangle's first index in the list, not the triangle's number, so
// callers step by 3. The result is not normalised: its length is twice the triangle's area, and
// zero means the triangle has collapsed.
Vector3 faceNormal(const Mesh& m, size_t t) {
    Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
            c = m.vertices[m.triangles[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

TEST_F(RenderPrimitivesTest, MeshesHaveTheirSizeCountsAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        int vertices, triangles;
        Vector3 size;
        bool closed;  // convex around the origin: every face points away from it
    };
    // The counts are exact, so a change of tessellation must be matched here. The plane's fit a
    // grid of 10 by 10 cells: 11 * 11 = 121 vertices and 10 * 10 * 2 = 200 triangles. The cube has
    // 4 vertices for each of 6 faces, since corners shared between faces could not hold a separate
    // normal for each.
    const Case cases[] = {
        {PrimitiveType::Quad, 4, 2, {1, 1, 0}, false},
        {PrimitiveType::Plane, 121, 200, {10, 0, 10}, false},
        {PrimitiveType::Cube, 24, 12, {1, 1, 1}, true},
        {PrimitiveType::Sphere, 425, 720, {1, 1, 1}, true},
        {PrimitiveType::Cylinder, 102, 96, {1, 2, 1}, true},
        {PrimitiveType::Capsule, 450, 768, {1, 2, 1}, true},
    };
    for (const Case& c : cases) {
        // Names the shape in any failure message from this round of the loop.
        SCOPED_TRACE(Primitives::Name(c.type));
        auto m = Primitives::CreateMesh(c.type);
        EXPECT_EQ(m->name, Primitives::Name(c.type));
        EXPECT_TRUE(m->Validate());
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(static_cast<int>(m->triangles.size()) / 3, c.triangles);
        // Fatal, unlike the checks around it, because the loop below indexes normals with vertex
        // indices.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        Vector3 sz = m->bounds().size();
        EXPECT_NEAR(sz.x, c.size.x, 1e-4f);
        EXPECT_NEAR(sz.y, c.size.y, 1e-4f);
        EXPECT_NEAR(sz.z, c.size.z, 1e-4f);
        EXPECT_EQ(m->bounds().center, Vector3::zero());
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            Vector3 f = faceNormal(*m, t);
            // A collapsed triangle has no direction, so the sign tests below would say nothing
            // about it. Round shapes are prone to these where a ring shrinks to a point at a pole.
            ASSERT_GT(f.magnitude(), 0) << "degenerate triangle " << t / 3;
            // The winding agrees with the stored normals ...
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(Vector3::Dot(f, m->normals[m->triangles[t + k]]), 0) << t / 3;
            // ... and points out of the shape.
            if (c.closed) {
                // For a convex shape around the origin, the vector from the origin to a face's
                // centroid leans outwards, so a positive dot product means the face does too. The
                // flat shapes are excluded because the origin lies in their plane, which makes the
                // product zero.
                Vector3 centroid = (m->vertices[m->triangles[t]] + m->vertices[m->triangles[t + 1]] +
                                    m->vertices[m->triangles[t + 2]]) /
                                   3.0f;
                ASSERT_GT(Vector3::Dot(f, centroid), 0) << t / 3;
            }
        }
    }
    // Stored normals of the round shapes are unit length and radial on the sphere.
    auto s = Primitives::SphereMesh();
    for (size_t i = 0; i < s->vertices.size(); ++i) {
        EXPECT_NEAR(s->normals[i].magnitude(), 1, 1e-5f);
        // The radius is 0.5, so doubling a vertex gives a vector of length 1: (0, 0.5, 0) has the
        // normal (0, 1, 0).
        EXPECT_EQ(s->normals[i], (s->vertices[i] * 2.0f).normalized());
    }
}

TEST_F(RenderPrimitivesTest, QuadFacesBackAndLiesFaceUpWhenTurnedAboutX) {
    auto q = Primitives::QuadMesh();
    for (size_t t = 0; t < q->triangles.size(); t += 3)
        EXPECT_EQ(faceNormal(*q, t).normalized(), Vector3::back());
    // The stored normals are checked apart from the winding, as lighting and face culling depend
    // on different ones.
    for (const Vector3& n : q->normals) EXPECT_EQ(n, Vector3::back());
    EXPECT_EQ(q->bounds().min(), Vector3(-0.5f, -0.5f, 0));

    // Turned 90 degrees about x (as the ground square of a tile), its visible side points up.
    Quaternion r = Quaternion::Euler(90, 0, 0);
    // The turn takes (0, 0, -1) to (0, 1, 0). The plane needs no such turn, as it is built facing
    // up.
    EXPECT_EQ(r * faceNormal(*q, 0).normalized(), Vector3::up());
    auto p = Primitives::PlaneMesh();
    for (size_t t = 0; t < p->triangles.size(); t += 3)
        ASSERT_EQ(faceNormal(*p, t).normalized(), Vector3::up());

    // Each call builds a new mesh.
    EXPECT_NE(Primitives::QuadMesh(), Primitives::QuadMesh());
}

TEST_F(RenderPrimitivesTest, CreatePrimitiveBuildsAnObjectAndAsksForItsCollider) {
    std::vector<std::pair<std::string, PrimitiveType>> asked;
    // The hook refers to the local list, so it must not outlive this test; TearDown replaces it
    // even when an ASSERT returns early. Recording the name also shows that the object is already
    // named when the hook runs.
    Primitives::addCollider = [&](GameObject& go, PrimitiveType t) { asked.emplace_back(go.name, t); };
    GameObject* s = Primitives::CreatePrimitive(PrimitiveType::Sphere);
    GameObject* q = Primitives::CreatePrimitive(PrimitiveType::Quad);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Sphere");
    EXPECT_EQ(q->name, "Quad");
    auto* f = s->GetComponent<MeshFilter>();
    auto* r = s->GetComponent<MeshRenderer>();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(f->sharedMesh->vertexCount(), 425);
    // The renderer has no mesh of its own here and draws the one held by the filter beside it.
    EXPECT_EQ(r->renderMesh(), f->sharedMesh);
    EXPECT_EQ(r->sharedMaterial(), Primitives::DefaultMaterial());
    EXPECT_EQ(q->GetComponent<MeshRenderer>()->sharedMaterial(), Primitives::DefaultMaterial());
    // Materials are shared between primitives but meshes are not, so editing one object's mesh
    // leaves other primitives alone.
    EXPECT_NE(f->sharedMesh, q->GetComponent<MeshFilter>()->sharedMesh);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(std::string("Sphere"), PrimitiveType::Sphere));
    EXPECT_EQ(asked[1], std::make_pair(std::string("Quad"), PrimitiveType::Quad));

    // Tinting one primitive leaves the shared default alone.
    r->material()->color = Color::red();
    EXPECT_NE(Primitives::DefaultMaterial()->color, Color::red());
}

}  // namespace
