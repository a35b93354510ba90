// The buildings of a merged building object: their ranges in the mesh, the footprint nearest a point,
// segments through their solids, flattening one building and drawing some see-through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controllers/BuildingSeeThrough.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/BuildingFactory.h"
#include "map/models/BuildingFootprints.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::BuildingFootprints;
using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::BuildingSettings;

// The four corners of an upright rectangle, without repeating the first. Callers pass the lower x
// and z first; swapped bounds on one axis would turn the ring anticlockwise.
std::vector<Local> box(double x0, double z0, double x1, double z1) {
    return {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};  // clockwise from above
}

// Two merged objects at the tile origin: "Residential Buildings" with one building far out, listed
// first, and "Unknown Buildings" with a 10 m box at the origin and an L beside it.
class BuildingFootprintsTest : public MapLayerTest {
  protected:
    void SetUp() override {
        MapLayerTest::SetUp();
        auto styles = std::make_shared<BuildingFactorySettings>();
        styles->DefaultBuilding.Material = std::make_shared<Material>("Standard", "default building");
        styles->DefaultBuilding.IsVolumetric = true;
        // Only building 1 carries a landuse_kind, so it alone takes this style and gets a merged
        // object of its own. Buildings 2 and 3 fall to DefaultBuilding and share the other object.
        BuildingSettings r;
        r.Type = BuildingType::Residential;
        r.IsVolumetric = true;
        r.Material = std::make_shared<Material>("Standard", "residential");
        styles->SettingsBuildings.push_back(r);
        auto* f = makeFactory<BuildingFactory>(true);
        // The styles must be in place before Create, which sorts the buildings into objects while
        // it draws.
        f->FactorySettings = styles;
        // Heights above the styles' maximum are never redrawn.
        Tile* tile = makeTile(tileText(
            "buildings",
            {footprint(box(100, 100, 110, 110), R"("id":1,"height":30,"landuse_kind":"residential")"),
             footprint(box(-5, -5, 5, 5), R"("id":2,"height":20)"),
             footprint({{20, 0}, {20, 20}, {40, 20}, {40, 10}, {30, 10}, {30, 0}},
                       R"("id":3,"height":40)")}));
        f->Create(tile);
        for (GameObject* g : objectsUnder(tile->gameObject())) {
            if (g->name == "Residential Buildings") residential = g->GetComponent<BuildingFootprints>();
            if (g->name == "Unknown Buildings") unknown = g->GetComponent<BuildingFootprints>();
        }
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use both
        // pointers without checking them.
        ASSERT_NE(residential, nullptr);
        ASSERT_NE(unknown, nullptr);
    }
    // Hands out the shared mesh itself, not a copy, so a reference taken before SetHeightScale or
    // SetSeeThrough shows what they changed.
    static Mesh& meshOf(BuildingFootprints* f) { return *f->GetComponent<MeshFilter>()->sharedMesh; }

    BuildingFootprints* residential = nullptr;
    BuildingFootprints* unknown = nullptr;
};

TEST_F(BuildingFootprintsTest, EachBuildingKeepsItsRangesBoxAndHeights) {
    ASSERT_EQ(unknown->Buildings.size(), 2u);
    ASSERT_EQ(residential->Buildings.size(), 1u);
    // Both objects sit at the same point, so the distance to an object says nothing about which
    // building is near; only the footprints can tell.
    EXPECT_EQ(residential->transform()->position(), unknown->transform()->position());

    const auto& box = unknown->Buildings[0];
    const auto& ell = unknown->Buildings[1];
    EXPECT_EQ(box.Id, "2");
    EXPECT_EQ(ell.Id, "3");
    EXPECT_EQ(box.Corners, 4);
    EXPECT_EQ(ell.Corners, 6);
    // One after the other, covering the whole mesh.
    const Mesh& m = meshOf(unknown);
    // Vertex and index ranges are laid end to end in the order of the features: the L starts where
    // the box stops, and its end is the end of the mesh.
    EXPECT_EQ(box.FirstVertex, 0);
    EXPECT_EQ(ell.FirstVertex, box.VertexCount);
    EXPECT_EQ(ell.FirstVertex + ell.VertexCount, m.vertexCount());
    EXPECT_EQ(box.FirstIndex, 0);
    EXPECT_EQ(ell.FirstIndex, box.IndexCount);
    EXPECT_EQ(ell.FirstIndex + ell.IndexCount, static_cast<int>(m.triangles.size()));
    // Each building's triangles use its own vertices only. Without that, flattening one building
    // would drag a neighbour's walls along, and moving its indices to another submesh would tear
    // the neighbour.
    for (const auto& e : {box, ell})
        for (int k = e.FirstIndex; k < e.FirstIndex + e.IndexCount; ++k) {
            EXPECT_GE(m.triangles[k], e.FirstVertex);
            EXPECT_LT(m.triangles[k], e.FirstVertex + e.VertexCount);
        }
    // Min and Max lie in the ground plane: their y is the mesh's z. That is why Max.y is 20, the
    // depth of the L, and not its height of 40.
    EXPECT_NEAR(ell.Min.x, 20, 1e-3);
    EXPECT_NEAR(ell.Max.x, 40, 1e-3);
    EXPECT_NEAR(ell.Max.y, 20, 1e-3);
    EXPECT_FLOAT_EQ(box.Base, 0);
    EXPECT_FLOAT_EQ(box.Roof, 20);
    EXPECT_FLOAT_EQ(ell.Roof, 40);
}

TEST_F(BuildingFootprintsTest, TheNearestFootprintNotTheNearestObject) {
    // Distances are measured on the ground to the outline, not to its bounding box. The notch
    // point (36, 7) lies inside the L's box, yet is 3 from the edge at z = 10 and 6 from the one
    // at x = 30, so 3 is expected.
    const struct {
        const char* what;
        Vector3 at;
        int building;
        float distance;
    } cases[] = {
        {"inside the box", {1, 0, 2}, 0, 0},
        {"beside the box", {-8, 3, 0}, 0, 3},
        {"in the L's notch", {36, 0, 7}, 1, 3},
        {"past the L's end", {45, 0, 15}, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float d2 = -1;
        Vector3 closest;
        EXPECT_EQ(unknown->Nearest(c.at, &d2, &closest), c.building);
        EXPECT_NEAR(std::sqrt(d2), c.distance, 1e-3);
        // The difference is taken in all three axes, so the closest point must keep the height of
        // the query: from (-8, 3, 0) it is (-5, 3, 0), exactly 3 away.
        EXPECT_NEAR((closest - c.at).magnitude(), c.distance, 1e-3);
    }
    float d2 = 0;
    // The closest point may be left out. The near corner is (100, 100), so the squared distance is
    // about 20000, well over the bound.
    EXPECT_EQ(residential->Nearest({0, 0, 0}, &d2), 0);
    EXPECT_GT(d2, 100 * 100);
    // With no buildings there is no index to give, and the answer is -1.
    EXPECT_EQ(BuildingFootprints().Nearest({0, 0, 0}), -1);
}

// A footprint that draws nothing (fewer than 3 corners, or a position off the globe) still has its
// entry; it has no footprint to be near, so the building next to it is the nearest, as the den needs.
TEST_F(MapLayerTest, AFootprintThatDrawsNothingIsNeverTheNearest) {
    auto* f = makeFactory<BuildingFactory>(true);
    Tile* tile = makeTile(tileText(
        "buildings", {footprint({{30, 0}, {30, 10}}, R"("id":1,"height":20)"),
                      feature("Polygon", R"([[[1e300,0],[0,1],[1,1],[1e300,0]]])", R"("id":2,"height":20)"),
                      footprint(box(-5, -5, 5, 5), R"("id":3,"height":20)")}));
    f->Create(tile);
    BuildingFootprints* merged = nullptr;
    for (GameObject* g : objectsUnder(tile->gameObject()))
        if (g->name == "Unknown Buildings") merged = g->GetComponent<BuildingFootprints>();
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->Buildings.size(), 3u);
    // Entries that draw nothing are kept with zero corners, so the box stays at index 2 and
    // indices still follow the order of the features.
    ASSERT_EQ(merged->Buildings[0].Corners, 0);
    ASSERT_EQ(merged->Buildings[1].Corners, 0);
    // The first point is only 2 from the two-point line at x = 30 but 23 from the box, so it would
    // pick building 0 if that one took part. Every z here is within the box's depth, which leaves
    // x - 5, or 0 inside, as the distance.
    for (Vector3 at : {Vector3(28, 0, 5), Vector3(0, 0, 0), Vector3(3, 0, 0)}) {
        float d2 = -1;
        Vector3 closest;
        EXPECT_EQ(merged->Nearest(at, &d2, &closest), 2) << at.x;
        EXPECT_NEAR(std::sqrt(d2), std::max(0.0f, at.x - 5), 1e-3) << at.x;
    }
}

TEST_F(BuildingFootprintsTest, SegmentsThroughTheSolids) {
    // A solid is the footprint raised from Base to Roof. The vertical segment at (25, 5) drops
    // from 50 to 30 and so meets the L's roof at 40, while the one at y = -1 passes below every
    // base.
    const struct {
        const char* what;
        Vector3 a, b;
        bool box, ell;
    } cases[] = {
        {"down through the box's roof", {0, 30, -20}, {0, 0, 0}, true, false},
        {"over the box's roof", {0, 30, -20}, {0, 21, 10}, false, false},
        {"through a wall low down", {-10, 1, 0}, {10, 1, 0}, true, false},
        {"through the L's notch only", {35, 5, -5}, {35, 5, 8}, false, false},
        {"along both", {-10, 10, 2}, {35, 10, 15}, true, true},
        {"ending inside the L", {25, 50, 5}, {25, 30, 5}, false, true},
        {"under the ground", {-10, -1, 0}, {10, -1, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unknown->Crosses(0, c.a, c.b), c.box);
        EXPECT_EQ(unknown->Crosses(1, c.a, c.b), c.ell);
    }
    using S = BuildingFootprints::Segment;
    // CrossedBy gives the buildings hit by at least one of the segments, each once and in index
    // order; a segment that hits nothing takes nothing away from the others.
    EXPECT_EQ(unknown->CrossedBy({S{{-10, 10, 2}, {35, 10, 15}}}), (std::vector<int>{0, 1}));
    EXPECT_EQ(unknown->CrossedBy({S{{0, 30, -20}, {0, 21, 10}}, S{{35, 5, -5}, {35, 5, 8}}}),
              std::vector<int>{});
    EXPECT_EQ(unknown->CrossedBy({S{{35, 5, -5}, {35, 5, 8}}, S{{25, 50, 5}, {25, 30, 5}}}),
              std::vector<int>{1});
    // A flattened building is no obstacle.
    unknown->SetHeightScale(0, 0.01f);
    // At scale 0.01 the 20 m roof is at 0.2, below the segment at height 1 that crossed this box
    // before.
    EXPECT_FALSE(unknown->Crosses(0, {-10, 1, 0}, {10, 1, 0}));
    // An index past the last building is answered with false.
    EXPECT_FALSE(unknown->Crosses(5, {-10, 1, 0}, {10, 1, 0}));
}

TEST_F(BuildingFootprintsTest, FlatteningOneBuildingLeavesTheOthersAndRestoresExactly) {
    Mesh& m = meshOf(unknown);
    // A copy, since the mesh is edited in place.
    const std::vector<Vector3> before = m.vertices;
    const auto version = m.version();
    unknown->SetHeightScale(1, 0.01f);
    // The version has to change with the vertices, as it is how a user of the mesh can notice an
    // edit made in place.
    EXPECT_NE(m.version(), version);
    EXPECT_FLOAT_EQ(unknown->HeightScale(1), 0.01f);
    const auto& ell = unknown->Buildings[1];
    for (int k = 0; k < m.vertexCount(); ++k) {
        const bool inEll = k >= ell.FirstVertex && k < ell.FirstVertex + ell.VertexCount;
        EXPECT_FLOAT_EQ(m.vertices[k].y, inEll ? before[k].y * 0.01f : before[k].y) << k;
        EXPECT_EQ(m.vertices[k].x, before[k].x);
    }
    // The bounds must be worked out again after the edit: the L's roof is now at 0.4, so the old
    // top of 40 would be far too high.
    EXPECT_NEAR(m.bounds().max().y, 20, 1e-4);  // the box is now the tallest
    // Each scale applies to the original heights, not to the current ones. Going from 0.01 to 0.5
    // and then 1 must give back the very same floats, which repeated multiplying would not
    // promise.
    unknown->SetHeightScale(1, 0.5f);
    unknown->SetHeightScale(1, 1);
    EXPECT_EQ(m.vertices, before);
    // The object's own scale stays untouched, because it would flatten every building merged into
    // it.
    EXPECT_EQ(unknown->transform()->localScale, Vector3::one());
}

TEST_F(BuildingFootprintsTest, SeeThroughBuildingsMoveToATranslucentSecondSlot) {
    Mesh& m = meshOf(unknown);
    auto* renderer = unknown->GetComponent<MeshRenderer>();
    const std::vector<int> own = m.triangles;
    const auto solid = renderer->sharedMaterial();
    const auto& ell = unknown->Buildings[1];

    // The repeated 1 counts once and 7, which is no building here, is dropped.
    unknown->SetSeeThrough({1, 1, 7});
    EXPECT_EQ(unknown->SeeThrough(), std::vector<int>{1});
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(1),
              std::vector<int>(own.begin() + ell.FirstIndex, own.begin() + ell.FirstIndex + ell.IndexCount));
    // The L is last in the index list, so what stays in the solid slot is everything before its
    // first index.
    EXPECT_EQ(m.GetTriangles(0), std::vector<int>(own.begin(), own.begin() + ell.FirstIndex));
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[0], solid);
    EXPECT_FLOAT_EQ(renderer->sharedMaterials()[1]->color.a, BuildingFootprints::kSeeThroughAlpha);
    // The translucent material is a separate one. Changing the alpha of the solid material would
    // fade everything else drawn with it.
    EXPECT_FLOAT_EQ(solid->color.a, 1);

    // With all buildings see-through the solid slot is empty but still there, so the translucent
    // triangles keep slot 1.
    unknown->SetSeeThrough({0, 1});
    EXPECT_TRUE(m.GetTriangles(0).empty());
    EXPECT_EQ(m.GetTriangles(1), own);

    // Each call replaces the whole set. An empty one puts back the single submesh, the original
    // triangle order and the one solid material.
    unknown->SetSeeThrough({});
    EXPECT_EQ(m.triangles, own);
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(renderer->sharedMaterials(), std::vector<std::shared_ptr<Material>>{solid});
}

}  // namespace
}  // namespace buildingtest

namespace buildingtest {
namespace {

// The camera sees its target through the buildings in the way and only those, wherever the camera,
// the target or the buildings' tile go (objects far from the view are passed over on a world box).
TEST_F(BuildingFootprintsTest, TheCameraSeesItsTargetThroughTheBuildingsInTheWayOnly) {
    GameObject* avatar = GameObject::Create("avatar");
    GameObject* camera = GameObject::Create("camera");
    auto* view = camera->AddComponent<BuildingSeeThrough>();
    // The view is given only its target; it has to find the merged building objects itself.
    view->targets = {ObjectRef<GameObject>(avatar)};
    // Both merged objects hang under this transform, so moving it moves all three buildings
    // together.
    Transform* tile = unknown->transform()->parent();
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile, residential->transform()->parent());
    ASSERT_EQ(unknown->gameObject()->tag, "Buildings");
    struct Step {
        const char* what;
        Vector3 tileAt, eye, feet;
        std::vector<int> unknownSeen, residentialSeen;
    };
    // The steps run on the same objects, so each one also checks that the buildings of the step
    // before turn solid again. Moving the tile by 1000 and then back, with the view left behind,
    // fails if a world box from an earlier tile position is still used.
    const std::vector<Step> steps = {
        {"behind the box", {0, 0, 0}, {0, 5, -30}, {0, 0, 20}, {0}, {}},
        {"behind the L", {0, 0, 0}, {25, 5, -30}, {25, 0, 30}, {1}, {}},
        {"behind the far one", {0, 0, 0}, {105, 5, 80}, {105, 0, 120}, {}, {0}},
        {"open ground", {0, 0, 0}, {60, 5, -30}, {60, 0, 30}, {}, {}},
        {"the tile moved with the view", {1000, 0, 0}, {1000, 5, -30}, {1000, 0, 20}, {0}, {}},
        {"the tile moved back alone", {0, 0, 0}, {1000, 5, -30}, {1000, 0, 20}, {}, {}},
        {"the view moved back", {0, 0, 0}, {0, 5, -30}, {0, 0, 20}, {0}, {}},
    };
    for (const Step& s : steps) {
        tile->localPosition = s.tileAt;
        camera->transform()->localPosition = s.eye;
        avatar->transform()->localPosition = s.feet;
        // One frame must be enough: the new positions are read and the see-through set is updated
        // within the same tick.
        tick();
        EXPECT_EQ(unknown->SeeThrough(), s.unknownSeen) << s.what;
        EXPECT_EQ(residential->SeeThrough(), s.residentialSeen) << s.what;
    }
}

}  // namespace
}  // namespace buildingtest
