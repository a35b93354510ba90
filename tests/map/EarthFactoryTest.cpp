// Earth areas: kinds and their objects, rings filled, per-feature properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/EarthFactory.h"
#include "map/models/Earth.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Earth;
using Kartovel::Models::Enums::EarthType;
using Kartovel::Models::Factories::EarthFactory;
using Kartovel::Models::Settings::EarthFactorySettings;
using Kartovel::Models::Settings::EarthSettings;

// Builds the style asset. Kinds without an entry of their own fall back to DefaultEarth, so
// withCliff decides whether cliffs get their own object and material or join the rest.
std::shared_ptr<EarthFactorySettings> styles(bool withCliff) {
    auto a = std::make_shared<EarthFactorySettings>();
    a->DefaultEarth.Material = std::make_shared<Material>("Standard", "earth");
    if (withCliff) {
        EarthSettings cliff;
        cliff.Type = EarthType::Cliff;
        cliff.Material = std::make_shared<Material>("Standard", "cliff");
        a->SettingsEarth.push_back(cliff);
    }
    return a;
}

// Four corners, so a filled hole shows up as exactly 4 extra vertices in the counts below.
const std::vector<Local> kHole = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};

class EarthFactoryTest : public MapLayerTest {
  protected:
    // Four features that each test one thing: a polygon with a hole and a fractional sort_key, a
    // multipolygon whose first part has a hole, a polygon with no kind, and a line that carries an
    // area kind but must not be drawn.
    std::string text() {
        const std::string withHole = "[" + positions(square(), true) + "," + positions(kHole, true) + "]";
        const std::string multi = "[[" + positions(square(), true) + "," + positions(kHole, true) + "],[" +
                                  positions(lShape(), true) + "]]";
        return tileText("earth", {
                                     feature("Polygon", withHole, R"("id":1,"kind":"cliff","sort_key":7.9)"),
                                     feature("MultiPolygon", multi, R"("id":2,"kind":"earth","name":"Land")"),
                                     feature("Polygon", "[" + positions(square(), true) + "]", R"("id":3)"),
                                     feature("LineString", positions(square()), R"("id":4,"kind":"cliff")"),
                                 });
    }
};

TEST_F(EarthFactoryTest, MergedKindsWithoutAnEntryLandInEarthEarths) {
    for (bool withCliff : {false, true}) {
        SCOPED_TRACE(withCliff ? "with a Cliff entry" : "without");
        // Each pass starts from a fresh engine, so objects of the first pass can't leak into the
        // second.
        Engine::reset();
        auto* f = makeFactory<EarthFactory>(true);
        f->FactorySettings = styles(withCliff);
        f->AddMeshCollider = true;
        // Order comes back below as the height of each merged object, y = 0.25.
        f->Order = 0.25f;
        Tile* tile = makeTile(text());
        f->Create(tile);
        ASSERT_EQ(tile->transform()->childCount(), 1);
        Transform* layer = tile->transform()->GetChild(0);
        EXPECT_EQ(layer->gameObject()->name, "Earth Layer");
        std::vector<std::string> names;
        std::vector<int> counts;
        for (int i = 0; i < layer->childCount(); ++i) {
            GameObject* g = layer->GetChild(i)->gameObject();
            names.push_back(g->name);
            const Mesh* m = g->GetComponent<MeshFilter>()->sharedMesh.get();
            // Names and counts are collected in child order, so entry i of one list belongs to
            // entry i of the other.
            counts.push_back(m->vertexCount());
            EXPECT_TRUE(m->uv.empty());
            EXPECT_EQ(g->transform()->localPosition, Vector3(0, 0.25f, 0));
            auto* collider = g->GetComponent<MeshCollider>();
            // Has to stop the test on null, since the next lines read through the pointer.
            ASSERT_NE(collider, nullptr);
            EXPECT_FALSE(collider->convex);
            EXPECT_FALSE(collider->isTrigger);
        }
        // The polygon fills its hole too (4 + 4); the multipolygon its two outer rings (4 + 6).
        if (withCliff) {
            EXPECT_EQ(names, (std::vector<std::string>{"Cliff Earths", "Earth Earths"}));
            // Cliff: 4 + 4 = 8. Earth: 4 + 6 from the multipolygon, whose hole is dropped, plus 4
            // from the polygon without a kind = 14. The line adds nothing, although its kind is
            // cliff.
            EXPECT_EQ(counts, (std::vector<int>{8, 14}));
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{"Earth Earths"}));
            // The same shapes in one buffer: 8 + 14 = 22.
            EXPECT_EQ(counts, (std::vector<int>{22}));
        }
    }
}

TEST_F(EarthFactoryTest, PerFeatureObjectsTakeTheirSortKeyFromSortKey) {
    // False picks the path with one object per feature, where the properties are kept on an Earth
    // component.
    auto* f = makeFactory<EarthFactory>(false);
    f->FactorySettings = styles(true);
    f->AddMeshCollider = true;  // not on this path
    Tile* tile = makeTile(text());
    f->Create(tile);
    ASSERT_EQ(tile->transform()->childCount(), 3);  // the line is not an area
    GameObject* g = tile->transform()->GetChild(0)->gameObject();
    // The name is fixed on this path: the feature is a cliff, yet its object is called "earth".
    // The kind has to be read from the component.
    EXPECT_EQ(g->name, "earth");
    EXPECT_EQ(g->transform()->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(g->GetComponent<MeshCollider>(), nullptr);
    const Earth* e = g->GetComponent<Earth>();
    EXPECT_EQ(e->Id, "1");
    EXPECT_EQ(e->Kind, "cliff");
    // This is the GeoJSON member "type" of the feature, not the EarthType, which follows from
    // Kind.
    EXPECT_EQ(e->Type, "Feature");
    // 7.9 is cut to 7, not rounded to 8.
    EXPECT_EQ(e->SortKey, 7);
    // The Cliff entry wins over the default material, which is named "earth".
    EXPECT_EQ(g->GetComponent<MeshRenderer>()->sharedMaterial()->name, "cliff");
    EXPECT_EQ(g->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 8);
    // Children follow the order of the features, so child 1 is the multipolygon and child 2 the
    // polygon without a kind.
    EXPECT_EQ(tile->transform()->GetChild(1)->gameObject()->GetComponent<Earth>()->Name, "Land");
    // A missing kind is stored as an empty string and the object is still made.
    EXPECT_EQ(tile->transform()->GetChild(2)->gameObject()->GetComponent<Earth>()->Kind, "");
}

}  // namespace
}  // namespace buildingtest
