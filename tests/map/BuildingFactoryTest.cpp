// Extruded buildings: roofs and walls, heights, buckets and the flush, short footprints, per-feature
// objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/BuildingFactory.h"
#include "map/models/Building.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Building;
using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::BuildingSettings;

// Here t is the position of the triangle's first index, not the triangle's number, so callers step
// by 3. The result is not normalized: its length is twice the triangle's area, which the roof
// check uses.
Vector3 faceNormal(const std::vector<Vector3>& v, const std::vector<int>& idx, size_t t) {
    const Vector3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

// Counts the edges that a ray from the point towards +x crosses; an odd number means inside. With
// corners (0,0), (0,10), (10,10), (10,0) and the point (5,5), the edge at x = 10 counts and the
// one at x = 0 does not. Edges of constant z fail the first condition, so the division never meets
// a zero, and j starts at the last corner to close the ring.
bool insideFootprint(const std::vector<Local>& ring, double x, double z) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Local a = ring[i], b = ring[j];
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) in = !in;
    }
    return in;
}

// The shoelace sum, whose sign depends on the direction of the ring; abs() makes it the same for
// both. The ring (0,0), (0,10), (10,10), (10,0) sums to -200 and gives 100.
double ringArea(const std::vector<Local>& ring) {
    double a = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        a += ring[j].x * ring[i].z - ring[i].x * ring[j].z;
    return std::abs(a) / 2;
}

// Residential is the one kind with an entry of its own; others fall back to the default building.
// Passing false makes residential buildings roofs without walls.
std::shared_ptr<BuildingFactorySettings> residentialStyles(bool residentialVolumetric = true) {
    auto a = std::make_shared<BuildingFactorySettings>();
    a->DefaultBuilding.Material = std::make_shared<Material>("Standard", "default building");
    BuildingSettings r;
    r.Type = BuildingType::Residential;
    r.IsVolumetric = residentialVolumetric;
    r.Material = std::make_shared<Material>("Standard", "residential");
    a->SettingsBuildings.push_back(r);
    return a;
}

class BuildingFactoryTest : public MapLayerTest {
  protected:
    // Without styles the factory gets a default-made settings object. A test that checks materials
    // passes its own and keeps the pointer, because the checks compare the same Material objects.
    BuildingFactory* factory(bool merge, std::shared_ptr<BuildingFactorySettings> styles = nullptr) {
        auto* f = makeFactory<BuildingFactory>(merge);
        f->FactorySettings = styles ? styles : std::make_shared<BuildingFactorySettings>();
        return f;
    }
    // The tile's merged objects (children of "Buildings Layer").
    static std::vector<GameObject*> merged(Tile* tile) {
        // A tile on which nothing was drawn has no layer child, so the list is empty and
        // GetChild(0) is not reached. Otherwise the order is that of the children, which the
        // bucket tests rely on.
        std::vector<GameObject*> out;
        if (tile->transform()->childCount() == 0) return out;
        Transform* layer = tile->transform()->GetChild(0);
        for (int i = 0; i < layer->childCount(); ++i) out.push_back(layer->GetChild(i)->gameObject());
        return out;
    }
    static Mesh* meshOf(GameObject* g) { return g->GetComponent<MeshFilter>()->sharedMesh.get(); }
};

struct ShapeCase {
    const char* name;
    std::vector<Local> ring;
    bool triangulationNet;
};

TEST_F(BuildingFactoryTest, RoofsFaceUpAndWallsFaceOutwardForEitherRingOrientation) {
    const std::vector<ShapeCase> cases = {
        {"square clockwise", square(), false},
        {"square counter-clockwise", reversed(square()), false},
        {"L clockwise", lShape(), false},
        {"L counter-clockwise", reversed(lShape()), false},
        {"L clockwise, triangulation", lShape(), true},
        {"L counter-clockwise, triangulation", reversed(lShape()), true},
    };
    // Starts from a fresh engine for each case, so the same building id can be drawn again.
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        BuildingFactory* f = factory(true);
        f->_useTriangulationNet = c.triangulationNet;
        f->Order = 2;
        Tile* tile =
            makeTile(tileText("buildings", {footprint(c.ring, R"("id":1,"height":12,"min_height":2)")}));
        f->Create(tile);

        const auto objects = merged(tile);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->name, "Unknown Buildings");
        EXPECT_EQ(objects[0]->tag, "Buildings");
        EXPECT_EQ(objects[0]->transform()->localPosition, Vector3(0, 2, 0));
        const Mesh* m = meshOf(objects[0]);
        const size_t n = c.ring.size();
        // Every corner has one roof vertex and every wall four of its own, so walls share no
        // vertices with the roof or each other. A square has 4 + 16 = 20.
        ASSERT_EQ(m->vertices.size(), 5 * n);
        ASSERT_EQ(m->uv.size(), 5 * n);
        // A simple ring of n corners splits into n - 2 triangles, and each wall takes two. For the
        // square that is 6 roof indices and 24 for the walls.
        const size_t roofIndices = 3 * (n - 2);
        ASSERT_EQ(m->triangles.size(), roofIndices + 6 * n);

        double roofArea = 0;
        for (size_t t = 0; t < roofIndices; t += 3) {
            const Vector3 normal = faceNormal(m->vertices, m->triangles, t);
            EXPECT_GT(normal.y, 0) << "roof triangle " << t / 3;
            roofArea += normal.magnitude() / 2;
            // Roof triangles may use the first n vertices alone, which are the roof's.
            for (int k = 0; k < 3; ++k) EXPECT_LT(m->triangles[t + k], static_cast<int>(n));
        }
        // Equal areas rule out a roof that spills over the inner corner of the L or leaves part of
        // it open; counting triangles would not show either.
        EXPECT_NEAR(roofArea, ringArea(c.ring), 1e-2);
        // The height is measured from the ground: the roof is at 12, not at 12 + 2.
        for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(m->vertices[i].y, 12);

        for (size_t t = roofIndices; t < m->triangles.size(); t += 3) {
            const Vector3 normal = faceNormal(m->vertices, m->triangles, t).normalized();
            EXPECT_NEAR(normal.y, 0, 1e-4);
            const Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                          d = m->vertices[m->triangles[t + 2]];
            // The centre of a wall triangle lies right on the footprint's edge, where inside and
            // outside cannot be told apart. Moving it 0.05 along the normal settles it: a wall
            // facing inward would land inside the ring.
            const Vector3 mid = (a + b + d) / 3 + normal * 0.05f;
            EXPECT_FALSE(insideFootprint(c.ring, mid.x, mid.z)) << "wall triangle " << (t - roofIndices) / 3;
        }
        // Each wall: the two roof corners, then the same at the base; v runs down to the roof height.
        EXPECT_FLOAT_EQ(m->vertices[n + 2].y, 2);
        EXPECT_FLOAT_EQ(m->vertices[n + 3].y, 2);
        // The u coordinate at the second roof corner is the length of the wall.
        EXPECT_NEAR(m->uv[n + 1].x, Vector3::Distance(m->vertices[0], m->vertices[1]), 1e-4);
        // At the base v is 12, the full roof height, although this wall is only 10 tall because it
        // starts at 2.
        EXPECT_FLOAT_EQ(m->uv[n + 3].y, 12);
    }
}

TEST_F(BuildingFactoryTest, RoofUVsAreMetresFromTheFootprintCorner) {
    BuildingFactory* f = factory(true);
    Tile* tile = makeTile(
        tileText("buildings", {footprint({{5, -3}, {5, 7}, {25, 7}, {25, -3}}, R"("id":1,"height":4)")}));
    f->Create(tile);
    const Mesh* m = meshOf(merged(tile)[0]);
    EXPECT_NEAR(m->uv[0].x, 0, 1e-3);
    EXPECT_NEAR(m->uv[0].y, 0, 1e-3);
    // Corner 2 is (25, 7) and the footprint's low corner is (5, -3), so the UV is (20, 10).
    EXPECT_NEAR(m->uv[2].x, 20, 1e-3);
    EXPECT_NEAR(m->uv[2].y, 10, 1e-3);
}

TEST_F(BuildingFactoryTest, BucketsFollowTheStyleListInFirstSeenOrder) {
    // Roofs without walls for residential make the two buckets differ in vertices per building: 4
    // against 20.
    auto styles = residentialStyles(false);
    BuildingFactory* f = factory(true, styles);
    Tile* tile = makeTile(tileText(
        "buildings",
        {
            footprint(square(), R"("id":1,"height":4,"landuse_kind":"park")"),         // no entry: Unknown
            footprint(square(), R"("id":2,"height":4,"landuse_kind":"residential")"),  // roof only
            footprint(square(), R"("id":3,"height":4)"),                               // no landuse: Unknown
            footprint(square(), R"("id":4,"height":4,"landuse_kind":"no such kind")"),
            feature("MultiPolygon", "[[" + positions(square(), true) + "]]", R"("id":5)"),  // never drawn
            feature("Point", position(kNearX, kNearY, {1, 1}), R"("id":6)"),                // never drawn
            footprint(square(), R"("id":7,"height":4,"landuse_kind":"residential")"),
        }));
    f->Create(tile);
    ASSERT_EQ(tile->transform()->childCount(), 1);
    EXPECT_EQ(tile->transform()->GetChild(0)->gameObject()->name, "Buildings Layer");
    const auto objects = merged(tile);
    ASSERT_EQ(objects.size(), 2u);
    // The first feature has no matching entry, so this bucket is opened before the residential
    // one. It takes ids 1, 3 and 4.
    EXPECT_EQ(objects[0]->name, "Unknown Buildings");
    EXPECT_EQ(meshOf(objects[0])->vertexCount(), 3 * 20);
    EXPECT_EQ(objects[0]->GetComponent<MeshRenderer>()->sharedMaterial(), styles->DefaultBuilding.Material);
    EXPECT_EQ(objects[1]->name, "Residential Buildings");
    // Ids 2 and 7 share this bucket though other features stand between them; each adds the four
    // corners of its roof.
    EXPECT_EQ(meshOf(objects[1])->vertexCount(), 2 * 4);
    EXPECT_EQ(objects[1]->GetComponent<MeshRenderer>()->sharedMaterial(),
              styles->SettingsBuildings[0].Material);
    for (GameObject* g : objects) EXPECT_EQ(g->GetComponent<MeshCollider>(), nullptr);
    // A skipped geometry type must not claim its id either.
    EXPECT_EQ(f->_active.count("5"), 0u);
}

TEST_F(BuildingFactoryTest, HolesAreNotReadAndCollidersFollowTheSwitch) {
    BuildingFactory* f = factory(true);
    f->AddMeshCollider = true;
    const std::string rings =
        "[" + positions(square(), true) + "," + positions({{2, 2}, {4, 2}, {4, 4}, {2, 4}}, true) + "]";
    Tile* tile = makeTile(tileText("buildings", {feature("Polygon", rings, R"("id":1,"height":4)")}));
    f->Create(tile);
    GameObject* object = merged(tile)[0];
    // The outer ring's four corners give 20. The inner ring adds no vertices, so the roof covers
    // the hole.
    EXPECT_EQ(meshOf(object)->vertexCount(), 20);
    ASSERT_NE(object->GetComponent<MeshCollider>(), nullptr);
    // The collider uses the very mesh that is drawn, not a copy.
    EXPECT_EQ(object->GetComponent<MeshCollider>()->sharedMesh.get(), meshOf(object));
}

// A convex ring of `corners` corners: 5 x corners vertices as a volumetric building.
std::vector<Local> polygonOf(int corners) {
    std::vector<Local> ring;
    for (int i = 0; i < corners; ++i) {
        // The negative angle makes the ring run clockwise, seen with x to the right and z up.
        const double a = -2 * M_PI * i / corners;  // clockwise
        ring.push_back({40 * std::cos(a), 40 * std::sin(a)});
    }
    return ring;
}

struct FlushCase {
    const char* name;
    int corners;
    int buildings;
    std::vector<int> expected;  // vertex counts of the objects, in order
};

TEST_F(BuildingFactoryTest, BucketFlushesPastSixtyFourThousandAndNeverOutgrowsAMesh) {
    const std::vector<FlushCase> cases = {
        // 13 x 5000 = 65000 > 64000: emitted after the 13th building.
        {"past 64000 after a building", 1000, 15, {65000, 10000}},
        // 16 x 4000 = 64000 is not past it; the 17th would carry the mesh past 65535 and starts the next.
        {"exactly 64000 stays", 800, 17, {64000, 4000}},
    };
    // The buildings in a case share one ring but have different ids, since a repeated id would be
    // taken for a duplicate and not drawn. In the first case the bucket holds 60000 after twelve
    // buildings; the thirteenth still fits below 65535 and only then takes it past 64000. In the
    // second, 64000 + 4000 = 68000 would not fit.
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        BuildingFactory* f = factory(true);
        std::vector<std::string> features;
        const std::string ring = "[" + positions(polygonOf(c.corners), true) + "]";
        for (int i = 0; i < c.buildings; ++i)
            features.push_back(
                feature("Polygon", ring, R"("id":)" + std::to_string(i + 1) + R"(,"height":4)"));
        Tile* tile = makeTile(tileText("buildings", features));
        f->Create(tile);
        std::vector<int> counts;
        for (GameObject* g : merged(tile)) {
            EXPECT_EQ(g->name, "Unknown Buildings");
            EXPECT_EQ(g->tag, "Buildings");
            counts.push_back(meshOf(g)->vertexCount());
            EXPECT_TRUE(meshOf(g)->Validate());
        }
        EXPECT_EQ(counts, c.expected);
    }
}

TEST_F(BuildingFactoryTest, FootprintsOfFewerThanThreeCornersDrawNothingButAreRecorded) {
    // The last position of a ring is taken as the closing point whether or not it repeats the
    // first, which is why three open positions count as two corners.
    const std::vector<std::string> rings = {
        "[]", "[" + positions({{0, 0}}) + "]",
        "[" + positions({{0, 0}, {10, 0}}, true) + "]",      // two corners and the closing point
        "[" + positions({{0, 0}, {10, 0}, {10, 10}}) + "]",  // three positions: two corners
    };
    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merged" : "per feature");
        Engine::reset();
        BuildingFactory* f = factory(merge);
        std::vector<std::string> features;
        for (size_t i = 0; i < rings.size(); ++i)
            features.push_back(
                feature("Polygon", rings[i], R"("id":)" + std::to_string(i + 1) + R"(,"height":4)"));
        features.push_back(feature("Polygon", "[" + positions({{0, 0}, {10, 0}, {10, 10}}, true) + "]",
                                   R"("id":9,"height":4)"));
        Tile* tile = makeTile(tileText("buildings", features));
        f->Create(tile);
        tick();
        // An id is recorded even when its footprint is too short to draw.
        for (const char* id : {"1", "2", "3", "4", "9"}) EXPECT_EQ(f->_active.count(id), 1u) << id;
        std::vector<int> counts;
        for (Mesh* m : meshesUnder(tile->gameObject())) {
            counts.push_back(m->vertexCount());
            // Working out a centre from no corners would divide by zero, so coordinates are
            // checked for being finite here and object positions further down.
            for (const Vector3& v : m->vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
        }
        if (merge) {
            EXPECT_EQ(counts, (std::vector<int>{15}));  // the triangle alone, in the one bucket
        } else {
            // In this mode a short footprint still gets its object, with an empty mesh. The
            // triangle has 3 x 5 = 15 vertices.
            EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0, 15}));
            for (int i = 0; i < tile->transform()->childCount(); ++i) {
                const Vector3 p = tile->transform()->GetChild(i)->localPosition;
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            }
        }
    }
}

TEST_F(BuildingFactoryTest, PerFeatureBuildingsAreCentredNamedAndGetAColliderWhenTheyStart) {
    auto styles = residentialStyles();
    BuildingFactory* f = factory(false, styles);
    Tile* tile = makeTile(tileText(
        "buildings", {
                         footprint({{10, 20}, {10, 30}, {30, 30}, {30, 20}},
                                   R"("id":11,"height":6,"sort_rank":3.7,"landuse_kind":"residential")"),
                         footprint(square(), R"("id":12,"height":6,"sort_rank":-2.5,"name":"Town Hall")"),
                         footprint(square(), R"("id":13,"height":6,"name":"")"),
                     }));
    f->Create(tile);
    ASSERT_EQ(tile->transform()->childCount(), 3);
    GameObject* first = tile->transform()->GetChild(0)->gameObject();
    GameObject* named = tile->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(first->name, "building 11");
    EXPECT_EQ(named->name, "building 12");  // until its component starts
    const Building* b = first->GetComponent<Building>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Id, "11");
    // The fraction is cut off towards zero: 3.7 becomes 3, and -2.5 further down becomes -2, where
    // rounding down would give -3.
    EXPECT_EQ(b->SortKey, 3);
    EXPECT_EQ(b->Kind, "Residential");
    EXPECT_EQ(b->Type, "Residential");
    // A name missing from the data stays unset, which is different from the empty name of building
    // 13.
    EXPECT_FALSE(b->Name.has_value());
    EXPECT_EQ(first->GetComponent<MeshRenderer>()->sharedMaterial(), styles->SettingsBuildings[0].Material);
    EXPECT_EQ(named->GetComponent<Building>()->Kind, "Unknown");
    EXPECT_EQ(named->GetComponent<Building>()->SortKey, -2);

    // Centred on its corners; the UVs keep the footprint's tile-frame corner.
    const Vector3 centre = first->transform()->localPosition;
    // The mean of the four corners: x = (10 + 10 + 30 + 30) / 4 = 20, z = (20 + 30 + 30 + 20) / 4
    // = 25.
    EXPECT_NEAR(centre.x, 20, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-6);
    EXPECT_NEAR(centre.z, 25, 1e-3);
    const Mesh* m = meshOf(first);
    ASSERT_EQ(m->vertexCount(), 20);
    // The first corner (10, 20) less the centre (20, 25).
    EXPECT_NEAR(m->vertices[0].x, -10, 1e-3);
    EXPECT_NEAR(m->vertices[0].z, -5, 1e-3);
    // The low corner (10, 20) is taken off the already centred vertex: -10 - 10 = -20 and -5 - 20
    // = -25. The texture is therefore shifted compared with the merged mode, where the first
    // corner would have (0, 0).
    EXPECT_NEAR(m->uv[0].x, -20, 1e-3);
    EXPECT_NEAR(m->uv[0].y, -25, 1e-3);

    // The collider and the final name arrive with the first frame, not with Create, so code that
    // runs in between must not count on them.
    EXPECT_EQ(first->GetComponent<MeshCollider>(), nullptr);
    tick();
    EXPECT_EQ(first->name, "building 11");
    // A name in the data replaces the id in the object's name.
    EXPECT_EQ(named->name, "building Town Hall");
    EXPECT_EQ(tile->transform()->GetChild(2)->gameObject()->name, "building 13");  // empty name kept
    ASSERT_NE(first->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(first->GetComponent<MeshCollider>()->sharedMesh.get(), m);
}

TEST_F(BuildingFactoryTest, BuildingsWithoutAnIdAreDrawnEveryTime) {
    BuildingFactory* f = factory(true);
    Tile* tile = makeTile(
        tileText("buildings", {footprint(square(), R"("height":4)"), footprint(square(), R"("height":4)")}));
    f->Create(tile);
    // Duplicates are recognised by id. Two buildings without one are both drawn, 2 x 20 vertices,
    // and nothing is recorded; a shared empty id would have dropped the second.
    EXPECT_EQ(meshOf(merged(tile)[0])->vertexCount(), 40);
    EXPECT_TRUE(f->_active.empty());
}

}  // namespace
}  // namespace buildingtest
