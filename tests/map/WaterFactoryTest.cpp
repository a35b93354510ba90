// Water areas: which rings are filled, the kind each feature is filed under, heights and colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "map/factories/WaterFactory.h"
#include "map/models/Water.h"
#include "tests/map/FactoriesTestSupport.h"

namespace facttest {
namespace {

using Kartovel::Models::Water;
using Kartovel::Models::Enums::WaterType;
using Kartovel::Models::Factories::WaterFactory;
using Kartovel::Models::Settings::WaterFactorySettings;
using Kartovel::Models::Settings::WaterSettings;

class WaterFactoryTest : public FactoryTest {
  protected:
    WaterFactory* water = nullptr;
    void SetUp() override {
        FactoryTest::SetUp();
        water = makeFactory<WaterFactory>();
        water->FactorySettings = std::make_shared<WaterFactorySettings>();
        WaterSettings lake;
        lake.Type = WaterType::Lake;
        // Only lakes are listed, so a feature of another kind counts as unlisted in the tests
        // below.
        water->FactorySettings->SettingsWater = {lake};
        water->MergeMeshes = true;
        water->AddMeshCollider = true;
    }
    Tile* build(const std::vector<std::string>& features) {
        Tile* tile = makeTile(layerText("water", features));
        water->Create(tile);
        return tile;
    }
    // Gives null when either the layer or the named child is missing, so a test can assert on the
    // result instead of crashing on the way.
    static GameObject* merged(Tile* tile, const std::string& name) {
        Transform* layer = tile->transform()->Find("Water Layer");
        Transform* t = layer ? layer->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(WaterFactoryTest, ALakeWithAnIslandFillsBothRings) {
    Tile* tile = build(
        {feature("Polygon", "[" + square(0, 0, 200) + "," + square(0, 0, 50) + "]", R"("kind":"lake")")});
    GameObject* lake = merged(tile, "Lake Waters");
    ASSERT_NE(lake, nullptr);
    auto mesh = meshOf(lake);
    // Two rings of four corners give 8 vertices, and two triangles for each ring give 4 * 3 = 12
    // indices. Cutting the island out as a hole would take 8 triangles, so 24 indices.
    EXPECT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(mesh->triangles.size(), 12u);
    EXPECT_TRUE(mesh->uv.empty());
    EXPECT_TRUE(facesUp(*mesh));

    // The island is water too: a ray down on it hits the lake.
    tick();
    RaycastHit hit;
    // The ray goes down through the middle, inside the inner ring, where a hole would let it pass.
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 50, 0), Vector3(0, -1, 0)), hit, 100));
    EXPECT_EQ(hit.gameObject(), lake);
    EXPECT_NEAR(hit.point.y, water->Order, 1e-4f);
}

TEST_F(WaterFactoryTest, AMultiPolygonFillsTheOuterRingOfEachPolygon) {
    const std::string coords = "[[" + square(-100, 0, 80) + "," + square(-100, 0, 20) + "],[" +
                               square(100, 0, 80) + "," + square(100, 0, 20) + "]]";
    Tile* tile = build({feature("MultiPolygon", coords, R"("kind":"lake")")});
    // Four rings go in but two are filled, 2 * 4 = 8 vertices; filling the inner ones as well, as
    // a Polygon does, would give 16.
    auto mesh = meshOf(merged(tile, "Lake Waters"));
    EXPECT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(mesh->triangles.size(), 12u);
}

TEST_F(WaterFactoryTest, WaterWithoutAListedKindGathersInWaterWaters) {
    Tile* tile = build({feature("Polygon", "[" + square(-100, 0, 20) + "]", R"("id":1)"),
                        feature("Polygon", "[" + square(0, 0, 20) + "]", R"("kind":"lake")"),
                        feature("Polygon", "[" + square(100, 0, 20) + "]", R"("kind":"ocean")"),
                        feature("Polygon", "[" + square(0, 100, 20) + "]", R"("kind":"swimming_pool")")});
    // Groups appear in the order in which they are first met: the first feature has no kind, so
    // "Water Waters" precedes "Lake Waters".
    EXPECT_EQ(childNames(tile->transform()->Find("Water Layer")),
              (std::vector<std::string>{"Water Waters", "Lake Waters"}));
    GameObject* all = merged(tile, "Water Waters");
    // Three of the four squares land here, those with no kind, ocean and swimming_pool: 3 * 4 =
    // 12.
    EXPECT_EQ(meshOf(all)->vertexCount(), 12);
    EXPECT_EQ(all->transform()->localPosition, Vector3(0, 1, 0));
    auto* collider = all->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // A convex hull would also cover the gaps between the three separate squares.
    EXPECT_FALSE(collider->convex);
    EXPECT_FALSE(collider->isTrigger);
}

TEST_F(WaterFactoryTest, PerFeatureWaterSitsAtTheTileOriginWithoutCollider) {
    water->MergeMeshes = false;
    Tile* tile = build({feature("Polygon", "[" + square(50, 50, 20) + "," + square(50, 50, 5) + "]",
                                R"("id":9,"kind":"riverbank","name":"East River","sort_rank":201)"),
                        // Every ring too short: the object still comes, with an empty mesh.
                        feature("Polygon", "[" + line({{0, 0}, {1, 0}, {0, 0}}) + "]", R"("kind":"lake")")});
    ASSERT_EQ(childNames(tile->transform()), (std::vector<std::string>{"water", "water"}));
    GameObject* first = tile->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(first->transform()->localPosition, Vector3(0, 0, 0));
    // AddMeshCollider is still on from SetUp, but it has no effect when features are not merged.
    EXPECT_EQ(first->GetComponent<MeshCollider>(), nullptr);
    auto mesh = meshOf(first);
    EXPECT_EQ(mesh->vertexCount(), 8);
    EXPECT_TRUE(mesh->uv.empty());
    // The object stays at the origin, so the offset sits in the vertices: a square of side 20
    // around 50 starts at 40.
    EXPECT_NEAR(mesh->vertices[0].x, 40, 1);
    const Water* w = first->GetComponent<Water>();
    EXPECT_EQ(w->Id, "9");
    // The kind is kept as written in the data, though the settings list only lakes.
    EXPECT_EQ(w->Kind, "riverbank");
    EXPECT_EQ(w->Name, "East River");
    EXPECT_EQ(w->SortKey, 201);
    EXPECT_EQ(meshOf(tile->transform()->GetChild(1)->gameObject())->vertexCount(), 0);
}

}  // namespace
}  // namespace facttest
