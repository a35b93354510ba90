#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace {

class RenderMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
};

// A unit square in the ground plane, wound to face +y.
Mesh upQuad() {
    Mesh m("ground");
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return m;
}

TEST_F(RenderMeshTest, VertexLimitRejectsOversizedMeshesWithAnError) {
    // Through the setter.
    Mesh m = upQuad();
    m.Apply();
    const uint64_t before = m.version();
    EXPECT_FALSE(m.SetVertices(std::vector<Vector3>(Mesh::kMaxVertices + 1)));
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.triangles.empty());
    EXPECT_TRUE(m.uv.empty());
    EXPECT_NE(m.version(), before);
    EXPECT_TRUE(Debug::CapturedContains("Mesh 'ground'"));
    EXPECT_TRUE(Debug::CapturedContains("65535"));

    // Through Apply() after filling the list directly, as the factories do.
    Debug::ClearCaptured();
    Mesh big("merged");
    big.vertices.resize(Mesh::kMaxVertices + 1);
    big.triangles = {0, 1, 2};
    EXPECT_FALSE(big.Apply());
    EXPECT_EQ(big.vertexCount(), 0);
    EXPECT_TRUE(big.triangles.empty());
    ASSERT_EQ(Debug::Captured().size(), 1u);
    EXPECT_TRUE(Debug::CapturedContains("Mesh 'merged'"));

    // Exactly at the limit is fine.
    Debug::ClearCaptured();
    Mesh full("full");
    EXPECT_TRUE(full.SetVertices(std::vector<Vector3>(Mesh::kMaxVertices)));
    EXPECT_EQ(full.vertexCount(), Mesh::kMaxVertices);
    EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(RenderMeshTest, BadIndexListsAreRefusedAndMisfitListsDropped) {
    Mesh m = upQuad();
    ASSERT_TRUE(m.Apply());
    ASSERT_TRUE(m.Validate());

    EXPECT_FALSE(m.SetTriangles({0, 1, 4}));  // vertex 4 does not exist
    EXPECT_FALSE(m.SetTriangles({0, 1}));     // not whole triangles
    EXPECT_FALSE(m.SetTriangles({0, -1, 2}));
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Debug::Captured().size(), 3u);

    Debug::ClearCaptured();
    Mesh d = upQuad();
    d.triangles.push_back(7);
    d.triangles.push_back(0);
    d.triangles.push_back(1);
    d.uv.pop_back();
    EXPECT_FALSE(d.Validate());
    EXPECT_FALSE(d.Apply());
    EXPECT_TRUE(d.triangles.empty());
    EXPECT_TRUE(d.uv.empty());
    EXPECT_EQ(d.vertexCount(), 4);
    EXPECT_TRUE(d.Validate());
    EXPECT_EQ(Debug::Captured().size(), 2u);
}

TEST_F(RenderMeshTest, RecalculateNormalsFollowsTheWinding) {
    Mesh up = upQuad();
    up.RecalculateNormals();
    ASSERT_EQ(up.normals.size(), 4u);
    for (const Vector3& n : up.normals) EXPECT_EQ(n, Vector3::up());

    // The same square wound the other way faces down.
    Mesh down = upQuad();
    down.triangles = {0, 2, 1, 0, 3, 2};
    down.RecalculateNormals();
    for (const Vector3& n : down.normals) EXPECT_EQ(n, Vector3::down());

    // A ridge: two roof faces sharing an edge, triangulated as mirror images; the shared vertices get
    // the mean of the two faces, the others their own face's normal. A vertex no triangle uses gets
    // zero.
    Mesh roof("roof");
    roof.vertices = {{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {-1, 0, 1}, {1, 0, 0}, {1, 0, 1}, {9, 9, 9}};
    roof.triangles = {0, 3, 2, 0, 2, 1, 4, 2, 5, 4, 1, 2};
    roof.RecalculateNormals();
    const float h = 0.70710678f;
    EXPECT_EQ(roof.normals[0], Vector3(-h, h, 0));
    EXPECT_EQ(roof.normals[1], Vector3::up());
    EXPECT_EQ(roof.normals[2], Vector3::up());
    EXPECT_EQ(roof.normals[4], Vector3(h, h, 0));
    EXPECT_EQ(roof.normals[6], Vector3::zero());

    // Tiny map-scale faces still give unit normals.
    Mesh tiny = upQuad();
    for (auto& v : tiny.vertices) v = v * 1e-3f;
    tiny.RecalculateNormals();
    EXPECT_EQ(tiny.normals[0], Vector3::up());
}

TEST_F(RenderMeshTest, BoundsAndVersionFollowEdits) {
    Mesh m = upQuad();
    m.vertices.push_back({0, -2, 0});
    m.uv.push_back({0, 0});
    uint64_t v0 = m.version();
    ASSERT_TRUE(m.Apply());
    EXPECT_NE(m.version(), v0);
    EXPECT_EQ(m.bounds().min(), Vector3(0, -2, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 0, 1));

    uint64_t v1 = m.version();
    m.RecalculateNormals();
    EXPECT_NE(m.version(), v1);
    uint64_t v2 = m.version();
    m.Clear();
    EXPECT_NE(m.version(), v2);
    EXPECT_EQ(m.bounds().size(), Vector3::zero());

    // Two meshes never share a version number.
    Mesh a, b;
    EXPECT_NE(a.version(), b.version());
}

TEST_F(RenderMeshTest, SubMeshesSliceTheTriangleList) {
    Mesh m = upQuad();
    m.Apply();
    ASSERT_TRUE(m.SetSubMeshes({{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.triangles.size(), 6u);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(m.GetTriangles(2).empty());
    EXPECT_FALSE(m.SetSubMeshes({{0, 1, 2}, {0, 2, 9}}));
    EXPECT_EQ(m.subMeshCount(), 2);
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2}));
}

TEST_F(RenderMeshTest, FilterMeshIsAPerFilterCopyMadeOnce) {
    auto shared = std::make_shared<Mesh>(upQuad());
    shared->Apply();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* fa = a->AddComponent<MeshFilter>();
    auto* fb = b->AddComponent<MeshFilter>();
    fa->sharedMesh = shared;
    fb->sharedMesh = shared;

    auto own = fa->mesh();
    ASSERT_NE(own, shared);
    EXPECT_EQ(fa->sharedMesh, own);
    EXPECT_EQ(fa->mesh(), own);  // the same copy from then on
    EXPECT_NE(own->version(), shared->version());
    own->vertices[0] = {5, 5, 5};
    own->Apply();
    EXPECT_EQ(shared->vertices[0], Vector3(0, 0, 0));
    EXPECT_EQ(fb->sharedMesh, shared);

    // Assigning another shared mesh makes the next mesh() copy again; a filter without a mesh gets an
    // empty one of its own.
    fa->sharedMesh = shared;
    EXPECT_NE(fa->mesh(), shared);
    auto* fc = GameObject::Create("c")->AddComponent<MeshFilter>();
    auto fresh = fc->mesh();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->vertexCount(), 0);
    EXPECT_EQ(fc->mesh(), fresh);
}

}  // namespace
