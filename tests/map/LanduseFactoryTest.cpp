// Landuse areas: rings, holes, centroids, UVs, green-zone heights, drawing and colliders per mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/LanduseFactory.h"
#include "map/models/Landuse.h"
#include "tests/map/FactoriesTestSupport.h"

namespace facttest {
namespace {

using Kartovel::Models::Landuse;
using Kartovel::Models::Enums::LanduseKind;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Settings::LanduseFactorySettings;
using Kartovel::Models::Settings::LanduseSettings;

// One factory with three listed kinds and colliders switched on. It starts with one object per
// feature; tests that need merged meshes or other settings change the factory before they build
// the tile.
class LanduseFactoryTest : public FactoryTest {
  protected:
    LanduseFactory* landuse = nullptr;
    // Kept in the fixture so a test can check that a mesh uses this very material and not an equal
    // copy.
    std::shared_ptr<Material> parkMaterial = std::make_shared<Material>("Standard", "park");
    void SetUp() override {
        FactoryTest::SetUp();
        landuse = makeFactory<LanduseFactory>();
        landuse->FactorySettings = std::make_shared<LanduseFactorySettings>();
        LanduseSettings park, forest, residential;
        park.Type = LanduseKind::Park;
        park.Material = parkMaterial;
        forest.Type = LanduseKind::Forest;
        residential.Type = LanduseKind::Residential;
        landuse->FactorySettings->SettingsLanduse = {park, forest, residential};
        landuse->AddMeshCollider = true;
    }
    // Makes a tile with a single feature and runs the factory on it. The coordinates argument is
    // the complete array, so callers put the outer brackets around their rings. The sort rank has
    // a fraction on purpose, to show what becomes of it in SortKey.
    Tile* build(const std::string& geometryType, const std::string& coordinates,
                const std::string& kind = "park") {
        Tile* tile = makeTile(layerText(
            "landuse",
            {feature(geometryType, coordinates, R"("id":5,"sort_rank":207.9,"kind":")" + kind + "\"")}));
        landuse->Create(tile);
        return tile;
    }
    // A wrong child count is reported without stopping the test. With no children the result is
    // null; with several it is the first.
    GameObject* only(Tile* tile) {
        EXPECT_EQ(tile->transform()->childCount(), 1);
        return tile->transform()->childCount() ? tile->transform()->GetChild(0)->gameObject() : nullptr;
    }
};

TEST_F(LanduseFactoryTest, AClosedTriangleGivesOneTriangleAndAThreePositionRingNothing) {
    Tile* tile = build("Polygon", "[" + ring({{0, 0}, {30, 0}, {0, 30}}) + "]");
    auto mesh = meshOf(only(tile));
    ASSERT_TRUE(mesh);
    // The position that closes the ring repeats the first one and adds no vertex of its own: three
    // corners, one triangle.
    EXPECT_EQ(mesh->vertexCount(), 3);
    EXPECT_EQ(mesh->triangles.size(), 3u);
    EXPECT_TRUE(facesUp(*mesh));

    // Three positions with the last equal to the first leave two distinct points, which enclose no
    // area.
    Tile* tooShort = build("Polygon", "[" + line({{0, 0}, {30, 0}, {0, 0}}) + "]");
    EXPECT_EQ(tooShort->transform()->childCount(), 0);

    // Merged, the kind keeps its (empty) object.
    landuse->MergeMeshes = true;
    Tile* merged = build("Polygon", "[" + line({{0, 0}, {30, 0}, {0, 0}}) + "]");
    EXPECT_EQ(namesBelow(merged->transform()), (std::vector<std::string>{"Landuse Layer", "Park Landuse"}));
    // Index 0 is the layer object and 1 the kind below it. The mesh exists but has no vertices.
    EXPECT_EQ(meshOf(below(merged->transform())[1])->vertexCount(), 0);
}

TEST_F(LanduseFactoryTest, APolygonWithAHoleIsItsOuterRingFilled) {
    Tile* tile = build("Polygon", "[" + square(0, 0, 100) + "," + square(0, 0, 40) + "]");
    auto mesh = meshOf(only(tile));
    ASSERT_TRUE(mesh);
    // Only the outer ring's four corners appear, filled by two triangles of three indices each.
    // The inner ring adds neither vertices nor a gap.
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->triangles.size(), 6u);
}

TEST_F(LanduseFactoryTest, APerFeatureObjectSitsAtItsCentroidWithTheMergedUVs) {
    Tile* tile = build("Polygon", "[" + square(100, -60, 40) + "]");
    GameObject* object = only(tile);
    auto mesh = meshOf(object);
    Vector3 sum;
    // Vertices are stored relative to the centroid, so for a square they add up to zero.
    for (const Vector3& v : mesh->vertices) sum = sum + v;
    EXPECT_NEAR(sum.magnitude(), 0, 1e-3f);
    const Landuse* component = object->GetComponent<Landuse>();
    EXPECT_EQ(component->Id, "5");
    // The rank 207.9 loses its fraction and is not rounded up to 208.
    EXPECT_EQ(component->SortKey, 207);
    EXPECT_EQ(component->Type, "Feature");

    // The same square is built again in merged mode. Changing the flag doesn't touch the first
    // tile, so both meshes can be compared.
    landuse->MergeMeshes = true;
    Tile* merged = build("Polygon", "[" + square(100, -60, 40) + "]");
    auto mergedMesh = meshOf(below(merged->transform())[1]);
    ASSERT_EQ(mergedMesh->vertexCount(), 4);
    const Vector3 centroid = object->transform()->localPosition;
    EXPECT_NEAR(centroid.x, 100, 1);
    EXPECT_NEAR(centroid.z, -60, 1);
    for (int i = 0; i < 4; ++i) {
        // Adding the object's position back must give the merged vertex, so switching modes
        // doesn't move the ground. The UVs must match without that addition: they come from
        // tile-local positions, not from the centred vertices, which keeps textures in step
        // between both modes.
        const Vector3 p = mesh->vertices[i] + centroid;
        EXPECT_NEAR(p.x, mergedMesh->vertices[i].x, 1e-3f);
        EXPECT_NEAR(p.z, mergedMesh->vertices[i].z, 1e-3f);
        EXPECT_EQ(mesh->uv[i], mergedMesh->uv[i]);
        // UVs are the tile-local metres.
        EXPECT_NEAR(mergedMesh->uv[i].x, mergedMesh->vertices[i].x, 1e-3f);
        EXPECT_NEAR(mergedMesh->uv[i].y, mergedMesh->vertices[i].z, 1e-3f);
    }
}

TEST_F(LanduseFactoryTest, GreenZonesStayDrawnAboveOtherLanduse) {
    Tile* forest = build("Polygon", "[" + square(0, 0, 40) + "]", "forest");
    Tile* residential = build("Polygon", "[" + square(0, 0, 40) + "]", "residential");
    tick();

    GameObject* green = only(forest);
    EXPECT_EQ(green->name, "landuse greenZone Forest");
    // The height may fall anywhere from 0.05 to 0.075. Even its lowest value is twice the 0.025 of
    // other landuse, so a green zone on the same spot stays on top.
    EXPECT_GE(green->transform()->localPosition.y, 0.05f);
    EXPECT_LE(green->transform()->localPosition.y, 0.075f);
    EXPECT_TRUE(green->GetComponent<MeshRenderer>()->enabled);

    GameObject* open = only(residential);
    EXPECT_EQ(open->name, "landuse Residential");
    EXPECT_FLOAT_EQ(open->transform()->localPosition.y, 0.025f);
    // Switched off and not removed: the object remains in the scene with its collider although it
    // is not drawn.
    EXPECT_FALSE(open->GetComponent<MeshRenderer>()->enabled);
    // Still ground for raycasts: a plain collider.
    auto* collider = open->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->convex);
    EXPECT_FALSE(collider->isTrigger);
    EXPECT_EQ(open->GetComponent<Landuse>()->zone, "Residential");
}

TEST_F(LanduseFactoryTest, MergedObjectsShareAKindAndLiftByOrder) {
    landuse->MergeMeshes = true;
    // In merged mode the layer's height is Order itself, so the park object must sit at exactly y
    // 2.5.
    landuse->Order = 2.5f;
    Tile* tile = makeTile(layerText(
        "landuse", {feature("Polygon", "[" + square(-100, 0, 20) + "]", R"("kind":"park")"),
                    feature("Polygon", "[" + square(0, 0, 20) + "]", R"("kind":"forest")"),
                    feature("Polygon", "[" + ring({{100, 0}, {120, 0}, {110, 20}}) + "]", R"("kind":"park")"),
                    // Not listed: left out without a trace.
                    feature("Polygon", "[" + square(0, 100, 20) + "]", R"("kind":"cemetery")")}));
    landuse->Create(tile);
    Transform* layer = tile->transform()->Find("Landuse Layer");
    ASSERT_NE(layer, nullptr);
    // Kinds appear in the order they first occur. The second park feature joins the first one's
    // object although a forest lies between them.
    EXPECT_EQ(childNames(layer), (std::vector<std::string>{"Park Landuse", "Forest Landuse"}));
    GameObject* park = layer->GetChild(0)->gameObject();
    EXPECT_EQ(park->transform()->localPosition, Vector3(0, 2.5f, 0));
    auto mesh = meshOf(park);
    // The square brings four vertices and the triangle three. Their indices are six and three,
    // nine in total.
    ASSERT_EQ(mesh->vertexCount(), 7);
    // Each polygon's indices point into its own block.
    ASSERT_EQ(mesh->triangles.size(), 9u);
    // The square's six indices stay within vertices 0 to 3; the triangle's three must be shifted
    // by four to point at 4 to 6. Without the shift the triangle would be drawn from the square's
    // corners.
    for (int i = 0; i < 6; ++i) EXPECT_LT(mesh->triangles[i], 4);
    for (int i = 6; i < 9; ++i) EXPECT_GE(mesh->triangles[i], 4);
    EXPECT_TRUE(facesUp(*mesh));
    EXPECT_EQ(park->GetComponent<MeshRenderer>()->sharedMaterial(), parkMaterial);
    auto* collider = park->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // Merged objects get a convex trigger, unlike the plain collider on the separate residential
    // object above.
    EXPECT_TRUE(collider->convex);
    EXPECT_TRUE(collider->isTrigger);
}

TEST_F(LanduseFactoryTest, WithoutAnAssetOnlyDrawEverythingDraws) {
    // Without settings no kind is listed, so even a park gives nothing until the flag below lifts
    // that condition.
    landuse->FactorySettings = nullptr;
    EXPECT_EQ(build("Polygon", "[" + square(0, 0, 20) + "]")->transform()->childCount(), 0);
    landuse->JustDrawEverythingFam = true;
    EXPECT_EQ(build("Polygon", "[" + square(0, 0, 20) + "]")->transform()->childCount(), 1);
}

TEST(LanduseGreenZones, TheTwentyEightGreenKinds) {
    int green = 0;
    // Runs through the 102 enum values from 0 to 101 by number and tests each by its name. A kind
    // added after 101 needs a higher bound here, or it goes uncounted.
    for (int k = 0; k <= 101; ++k)
        if (Landuse::IsGreenZone(Kartovel::Models::Enums::ToString(static_cast<LanduseKind>(k)))) ++green;
    EXPECT_EQ(green, 28);
    EXPECT_TRUE(Landuse::IsGreenZone("Cutline"));
    EXPECT_FALSE(Landuse::IsGreenZone("Grass"));
    // Names are compared with their capital letter, as ToString gives them; the lower-case
    // spelling used in tile data is not recognised.
    EXPECT_FALSE(Landuse::IsGreenZone("park"));
}

}  // namespace
}  // namespace facttest
