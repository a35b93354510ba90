// The terrain: heights between its samples and beyond its edges, the mesh drawn on its object, and its
// collider found by rays from above.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"

namespace {

class TerrainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        GameObject* o = GameObject::Create("Terrain");
        o->transform()->setPosition(Vector3(-10, 5, 20));
        o->AddComponent<TerrainCollider>();
        terrain = o->AddComponent<Terrain>();
        auto data = std::make_shared<TerrainData>();
        // 3 x 3 samples over 100 x 100, up to 40 high: a ridge along the middle row.
        data->heightmapResolution = 3;
        data->size = Vector3(100, 40, 100);
        data->heights = {0, 0, 0, 0.5f, 1, 0.5f, 0, 0, 0.25f};
        terrain->terrainData = data;
        terrain->Rebuild();
        Engine::instance().tick(0.02);
    }
    void TearDown() override { Engine::reset(); }
    Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, SampleHeightIsBilinearFromTheTerrainsOwnHeightAndClampedAtTheEdges) {
    struct Case {
        Vector3 world;
        float height;
    };
    const Case cases[] = {
        {Vector3(-10, 0, 20), 0},    // the first sample
        {Vector3(40, 99, 70), 40},   // the middle sample, whatever the point's height
        {Vector3(15, 0, 70), 30},    // between 20 and 40 along the ridge
        {Vector3(40, 0, 45), 20},    // halfway off the ridge
        {Vector3(90, 0, 120), 10},   // the last sample
        {Vector3(-500, 0, 70), 20},  // beyond the near edge: the edge's height
        {Vector3(40, 0, 900), 0},    // beyond the far edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world.x) + ", " + std::to_string(c.world.z));
        EXPECT_NEAR(terrain->SampleHeight(c.world), c.height, 1e-4f);
    }
}

TEST_F(TerrainTest, TheMeshIsDrawnOnTheObjectAndItsColliderIsHitFromAbove) {
    const Mesh* mesh = terrain->mesh().get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 9);
    EXPECT_EQ(mesh->triangles.size(), 24u);
    EXPECT_EQ(terrain->GetComponent<MeshFilter>()->sharedMesh.get(), mesh);
    EXPECT_NE(terrain->GetComponent<MeshRenderer>(), nullptr);
    for (const Vector3& n : mesh->normals) EXPECT_GT(n.y, 0);

    struct Case {
        float x, z;
    };
    for (const Case& c : {Case{15, 70}, Case{40, 45}, Case{90, 70}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        const Ray down(Vector3(c.x, 200, c.z), Vector3(0, -1, 0));
        RaycastHit hit;
        ASSERT_TRUE(terrain->collider()->Raycast(down, hit, 1000));
        EXPECT_NEAR(hit.point.y, 5 + terrain->SampleHeight(Vector3(c.x, 0, c.z)), 1e-3f);
        EXPECT_TRUE(Physics::Raycast(down, hit));
        // From below it is not hit: its faces look up.
        EXPECT_FALSE(terrain->collider()->Raycast(Ray(Vector3(c.x, -50, c.z), Vector3(0, 1, 0)), hit, 1000));
    }
}

}  // namespace
