// Boundary strips: their shape, which kinds are drawn, both modes, and the merged mesh's size limit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/BoundaryFactory.h"
#include "map/models/Boundary.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Boundary;
using Kartovel::Models::Enums::BoundaryType;
using Kartovel::Models::Factories::BoundaryFactory;

// Gives the style its own Material, and the material's name is what later checks compare to tell
// which style was applied.
BoundarySettings entry(BoundaryType type, float width, const char* material) {
    BoundarySettings s;
    s.Type = type;
    s.Width = width;
    s.Material = std::make_shared<Material>("Standard", material);
    return s;
}

// Kinds other than county and fence have no entry in this list. The widths 2 and 0.5 differ, so a
// vertex offset shows which entry was used, and the default material has a third name of its own.
std::shared_ptr<BoundaryFactorySettings> styles() {
    auto a = std::make_shared<BoundaryFactorySettings>();
    a->DefaultBoundary.Material = std::make_shared<Material>("Standard", "default boundary");
    a->SettingsBoundary = {entry(BoundaryType::County, 2, "county"),
                           entry(BoundaryType::Fence, 0.5f, "fence")};
    return a;
}

// Height is held to a tolerance a thousand times tighter than x and z, so a strip that leaves the
// ground plane fails even when its outline is right.
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

class BoundaryFactoryTest : public MapLayerTest {
  protected:
    // The styles must be in place before Create runs. They are built anew on each call, so a test
    // may add entries through _settings without touching another factory.
    BoundaryFactory* factory(bool merge) {
        auto* f = makeFactory<BoundaryFactory>(merge);
        f->_settings = styles();
        return f;
    }
    // The object must carry a MeshFilter. The raw pointer does not keep the mesh alive.
    static Mesh* meshOf(GameObject* g) { return g->GetComponent<MeshFilter>()->sharedMesh.get(); }
};

TEST_F(BoundaryFactoryTest, AStraightLineGivesARectangleFacingUp) {
    BoundaryFactory* f = factory(true);
    f->Order = 3;
    Tile* tile = makeTile(
        tileText("boundaries", {feature("LineString", positions({{0, 0}, {10, 0}}), R"("kind":"county")")}));
    f->Create(tile);
    ASSERT_EQ(tile->transform()->childCount(), 1);
    GameObject* g = tile->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(g->name, "Boundary");
    // Order becomes the height of the object, while the vertices themselves stay at y 0.
    EXPECT_EQ(g->transform()->localPosition, Vector3(0, 3, 0));
    EXPECT_EQ(g->GetComponent<MeshCollider>(), nullptr);
    const Mesh* m = meshOf(g);
    ASSERT_EQ(m->vertexCount(), 4);
    // Vertices come in pairs, one pair per point of the line. The width is laid off on both sides,
    // so a width of 2 gives z = 2 and z = -2, a strip 4 across.
    expectNear(m->vertices[0], {0, 0, 2});
    expectNear(m->vertices[1], {0, 0, -2});
    expectNear(m->vertices[2], {10, 0, 2});
    expectNear(m->vertices[3], {10, 0, -2});
    EXPECT_TRUE(m->uv.empty());
    ASSERT_EQ(m->triangles.size(), 6u);
    float area = 0;
    // The cross product points up when the winding is right, and half its length is the triangle's
    // area. Two triangles of 20 add up to the 10 x 4 rectangle.
    for (size_t t = 0; t < 6; t += 3) {
        const Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                      c = m->vertices[m->triangles[t + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GT(n.y, 0);
        area += n.magnitude() / 2;
    }
    EXPECT_NEAR(area, 40, 1e-2);
}

TEST_F(BoundaryFactoryTest, JointsSitOnTheBisectorAndFoldsCollapse) {
    BoundaryFactory* f = factory(true);
    Tile* tile = makeTile(
        tileText("boundaries",
                 {feature("LineString", positions({{0, 0}, {10, 0}, {10, 10}}), R"("kind":"county")"),
                  feature("LineString", positions({{0, 20}, {10, 20}, {0, 20}}), R"("kind":"county")")}));
    f->Create(tile);
    const Mesh* m = meshOf(tile->transform()->GetChild(0)->gameObject());
    ASSERT_EQ(m->vertexCount(), 12);
    // The right angle: 2 from the corner along the bisector, not mitred.
    const float d = 2 / std::sqrt(2.0f);
    // The joint is moved by 2 along the diagonal, which is about 1.414 in x and in z: (8.586,
    // 1.414) and (11.414, -1.414). A mitred joint would lie at (8, 2) and (12, -2), and the strip
    // would keep its full width through the corner.
    expectNear(m->vertices[2], {10 - d, 0, d});
    expectNear(m->vertices[3], {10 + d, 0, -d});
    // The fold: both joint vertices on the turning point. Strips never join.
    expectNear(m->vertices[8], {10, 0, 20});
    expectNear(m->vertices[9], {10, 0, 20});
    // Three points make two segments of 6 indices, 12 per line. From index 12 on, the triangles
    // must use the second line's vertices, 6 and up, and before that the first line's.
    for (size_t i = 0; i < m->triangles.size(); ++i)
        EXPECT_EQ(m->triangles[i] >= 6, i >= 12) << "index " << i;
}

TEST_F(BoundaryFactoryTest, OnlyKindsWithAnEntryAreDrawnEachWithItsWidthInTheDefaultMaterial) {
    BoundaryFactory* f = factory(true);
    Tile* tile = makeTile(
        tileText("boundaries",
                 {
                     feature("LineString", positions({{0, 0}, {10, 0}}), R"("kind":"county")"),
                     feature("LineString", positions({{0, 5}, {10, 5}}), R"("kind":"fence")"),
                     feature("LineString", positions({{0, 9}, {10, 9}}), R"("kind":"country")"),  // no entry
                     feature("LineString", positions({{0, 9}, {10, 9}}), R"("kind":"no such kind")"),
                     feature("LineString", positions({{0, 9}}), R"("kind":"county")"),  // one point: nothing
                     feature("Polygon", "[" + positions(square(), true) + "]", R"("kind":"county")"),
                 }));
    f->Create(tile);
    GameObject* g = tile->transform()->GetChild(0)->gameObject();
    const Mesh* m = meshOf(g);
    // Two lines of two points give 4 vertices each. The other four features add nothing.
    ASSERT_EQ(m->vertexCount(), 8);
    // The strips keep the order of the features: the county line at z = 0 starts at 0 + 2, the
    // fence at z = 5 starts at 5 + 0.5.
    EXPECT_NEAR(m->vertices[0].z, 2, 1e-3);
    EXPECT_NEAR(m->vertices[4].z, 5.5, 1e-3);
    // Strips of several kinds share one mesh and so one material; the materials of the entries are
    // not used in this mode.
    EXPECT_EQ(g->GetComponent<MeshRenderer>()->sharedMaterial()->name, "default boundary");

    // Unknown kinds are drawn once the list holds an entry for Unknown.
    Engine::reset();
    // The reset comes first, so the factory and the tile are both made again before they are used.
    f = factory(true);
    f->_settings->SettingsBoundary.push_back(entry(BoundaryType::Unknown, 1, "unknown"));
    tile = makeTile(tileText(
        "boundaries", {feature("LineString", positions({{0, 9}, {10, 9}}), R"("kind":"no such kind")")}));
    f->Create(tile);
    EXPECT_EQ(meshOf(tile->transform()->GetChild(0)->gameObject())->vertexCount(), 4);
}

TEST_F(BoundaryFactoryTest, PerFeatureLinesAndMultiLines) {
    BoundaryFactory* f = factory(false);
    f->Order = 2;
    // Three parts of two, three and one points, to be told apart by their vertex counts.
    const std::string three = "[" + positions({{0, 0}, {5, 0}}) + "," + positions({{0, 5}, {5, 5}, {5, 9}}) +
                              "," + positions({{0, 9}}) + "]";
    Tile* tile = makeTile(tileText(
        "boundaries", {feature("LineString", positions({{0, 0}, {10, 0}}),
                               R"("id":9,"kind":"county","name":"Kings","sort_rank":5.5)"),
                       feature("MultiLineString", three, R"("id":10,"kind":"fence")"),
                       feature("LineString", positions({{0, 0}, {10, 0}}), R"("id":11,"kind":"country")")}));
    f->Create(tile);
    // One object for the county line and one for each of the three parts; the country line has no
    // entry and adds none.
    ASSERT_EQ(tile->transform()->childCount(), 4);
    GameObject* line = tile->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(line->name, "boundary 9");
    EXPECT_EQ(line->transform()->localPosition, Vector3(0, 2, 0));
    const Boundary* b = line->GetComponent<Boundary>();
    EXPECT_EQ(b->Id, "9");
    EXPECT_EQ(b->Kind, "county");
    EXPECT_EQ(b->Type, "Feature");
    EXPECT_EQ(b->Name, "Kings");
    // The fraction of the sort rank is dropped: 5.5 becomes 5.
    EXPECT_EQ(b->SortKey, 5);
    // Unlike the merged mesh, a separate object wears the material of its own entry.
    EXPECT_EQ(line->GetComponent<MeshRenderer>()->sharedMaterial()->name, "county");
    EXPECT_EQ(meshOf(line)->vertexCount(), 4);

    const std::vector<int> expected = {4, 6, 0};  // the one-point line: an empty mesh
    for (int i = 0; i < 3; ++i) {
        // Child 0 is the county line, so part i sits at 1 + i.
        GameObject* part = tile->transform()->GetChild(1 + i)->gameObject();
        EXPECT_EQ(part->name, "Boundary");
        // The parts carry a Boundary component, but the id 10 and the kind of their feature are
        // not copied into it.
        EXPECT_EQ(part->GetComponent<Boundary>()->Id, "");
        EXPECT_EQ(part->GetComponent<Boundary>()->Kind, "");
        EXPECT_EQ(part->GetComponent<MeshRenderer>()->sharedMaterial()->name, "fence");
        EXPECT_EQ(meshOf(part)->vertexCount(), expected[i]);
        EXPECT_EQ(part->transform()->localPosition, Vector3(0, 2, 0));
    }
}

TEST_F(BoundaryFactoryTest, MergedMeshFlushesPastSixtyFourThousandVertices) {
    BoundaryFactory* f = factory(true);
    std::vector<Local> long_;
    // 700 points at two vertices each make 1400 vertices per line.
    for (int i = 0; i < 700; ++i) long_.push_back({i * 0.5, (i % 2) * 0.25});
    const std::string line = positions(long_);
    std::vector<std::string> features;
    for (int i = 0; i < 50; ++i) features.push_back(feature("LineString", line, R"("kind":"county")"));
    Tile* tile = makeTile(tileText("boundaries", features));
    f->Create(tile);

    // 46 lines of 1400 vertices pass 64000; the rest start again.
    ASSERT_EQ(tile->transform()->childCount(), 1);
    GameObject* root = tile->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(root->name, "Boundary");
    // After 45 lines the mesh holds 63000, which is not past the limit; the 46th makes it 64400
    // and it is flushed. The last 4 lines end up on the root object, and the full mesh becomes its
    // child.
    EXPECT_EQ(meshOf(root)->vertexCount(), 4 * 1400);
    ASSERT_EQ(root->transform()->childCount(), 1);
    GameObject* part = root->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(part->name, "Boundary");
    EXPECT_EQ(part->transform()->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(meshOf(part)->vertexCount(), 46 * 1400);
    EXPECT_TRUE(meshOf(part)->Validate());
    EXPECT_EQ(part->GetComponent<MeshRenderer>()->sharedMaterial()->name, "default boundary");
}

}  // namespace
}  // namespace buildingtest
