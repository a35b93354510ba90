// Flat buildings: roofs in the ground plane, whatever the style, nothing drawn at random, no tag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "map/factories/FlatBuildingFactory.h"
#include "map/models/Building.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Building;
using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Factories::FlatBuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::BuildingSettings;

class FlatBuildingFactoryTest : public MapLayerTest {};

// Runs merged and per-feature building, each with and without the triangulation option, and
// expects the same geometry from all four.
TEST_F(FlatBuildingFactoryTest, EveryModeGivesRoofsAtGroundLevelOnly) {
    auto styles = std::make_shared<BuildingFactorySettings>();
    // A volumetric style of 20 to 40 high, matching the first footprint's kind, would show at once
    // if the flat factory used it: vertices would leave y = 0 or walls would add to the counts.
    BuildingSettings tall;
    tall.Type = BuildingType::Residential;
    tall.IsVolumetric = true;
    tall.MinimumBuildingHeight = 20;
    tall.MaximumBuildingHeight = 40;
    styles->SettingsBuildings.push_back(tall);

    for (bool triangulationNet : {false, true})
        for (bool merge : {true, false}) {
            SCOPED_TRACE(std::string(merge ? "merged" : "per feature") +
                         (triangulationNet ? ", triangulation" : ""));
            // Clears what the previous pass left behind, so the factory and tile have to be made
            // again after it. The styles are held by a shared pointer outside the loops.
            Engine::reset();
            auto* f = makeFactory<FlatBuildingFactory>(merge);
            f->FactorySettings = styles;
            f->_useTriangulationNet = triangulationNet;
            Tile* tile = makeTile(tileText(
                "buildings", {footprint(square(), R"("id":1,"height":30,"landuse_kind":"residential")"),
                              footprint(lShape(), R"("id":2)")}));
            // Taken after the factory and tile exist, so the comparison measures Create alone.
            const uint64_t before = Random::DrawCount();
            f->Create(tile);
            EXPECT_EQ(Random::DrawCount(), before);

            std::vector<int> counts;
            for (Mesh* m : meshesUnder(tile->gameObject())) {
                counts.push_back(m->vertexCount());
                EXPECT_EQ(m->uv.size(), m->vertices.size());
                for (const Vector3& v : m->vertices) EXPECT_EQ(v.y, 0);
                for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
                    const Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                                  c = m->vertices[m->triangles[t + 2]];
                    // Strictly above zero, so a triangle without area fails as well as one that
                    // faces down.
                    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0);
                }
            }
            // Merged: the residential bucket and the unknown one, in first-seen order.
            EXPECT_EQ(counts, (std::vector<int>{4, 6}));
            size_t indices = 0;
            for (Mesh* m : meshesUnder(tile->gameObject())) indices += m->triangles.size();
            // A simple outline of n corners splits into n - 2 triangles: 2 for the square and 4
            // for the L shape, 18 indices in all.
            EXPECT_EQ(indices, 3u * 2 + 3u * 4);
            for (GameObject* g : objectsUnder(tile->gameObject())) EXPECT_NE(g->tag, "Buildings");
        }
}

// The object sits at the middle of its footprint, not at the tile's origin, and sort_rank ends up
// in SortKey.
TEST_F(FlatBuildingFactoryTest, PerFeatureObjectsAreCentredAndNamedLikeExtrudedOnes) {
    auto* f = makeFactory<FlatBuildingFactory>(false);
    Tile* tile =
        makeTile(tileText("buildings", {footprint(square(), R"("id":5,"name":"Pier 17","sort_rank":4)")}));
    f->Create(tile);
    ASSERT_EQ(tile->transform()->childCount(), 1);
    GameObject* g = tile->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(g->name, "building 5");
    EXPECT_NEAR(g->transform()->localPosition.x, 5, 1e-3);
    EXPECT_NEAR(g->transform()->localPosition.z, 5, 1e-3);
    EXPECT_EQ(g->GetComponent<Building>()->SortKey, 4);
    // Until this tick the name is built from the id; the feature's own name takes over during it.
    tick();
    EXPECT_EQ(g->name, "building Pier 17");
}

}  // namespace
}  // namespace buildingtest
