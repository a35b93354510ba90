// Roofs over the packaged Lower Manhattan block: the up-facing roof area of the map scene's merged
// buildings against the area of the footprints they stand on. A roof that the ear clipper leaves
// partial or turned down shows here as area missing from above.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "map/factories/BuildingFactory.h"
#include "map/helpers/MeshData.h"
#include "scenes/MapSceneBuildings.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Factories::BuildingFactory;

constexpr int kX0 = 19293, kY0 = 24638;

// Twice the unsigned area of a footprint in x/z, in double so that tiny rings still count.
double footprintArea(const std::vector<Vector3>& c) {
    double a = 0;
    for (size_t p = c.size() - 1, q = 0; q < c.size(); p = q++)
        a += static_cast<double>(c[p].x) * c[q].z - static_cast<double>(c[q].x) * c[p].z;
    return std::fabs(a) / 2;
}

struct Cover {
    double footprints = 0;  // m², each drawn building once
    double up = 0;          // m² of roof triangles facing up
    double down = 0;        // m² of roof triangles facing down (invisible from above)
    int buildings = 0;
    int short_ = 0;  // buildings whose roof covers less than 99% of the footprint from above
};

class RoofCoverTest : public MapLayerTest {};

TEST_F(RoofCoverTest, RoofsCoverThePackagedFootprintsFromAbove) {
    BuildingFactory* factory = GameObject::Create("buildings")->AddComponent<BuildingFactory>();
    factory->FactorySettings = MapSceneBuildingStyles();
    tick();

    Cover cover;
    std::set<std::string> seen;
    for (int x = kX0; x < kX0 + 5; ++x)
        for (int y = kY0; y < kY0 + 5; ++y) {
            Tile* tile = makeTile(readFile(packagedTile(x, y)), x, y);
            for (const JsonValue f : tile->Data->root()["buildings"]["features"]) {
                if (f["geometry"]["type"].asStringView() != "Polygon") continue;
                if (!seen.insert(f["properties"]["id"].jsonText()).second) continue;
                // The corners as the merged layer reads them, one building to a buffer.
                const auto footprint = BuildingFactory::ReadFootprint(f, tile->Rect.Center());
                if (footprint.corners.size() < 3) continue;
                Kartovel::Helpers::MeshData m;
                factory->CreateMesh(footprint.corners, 0, 10, factory->StyleFor(factory->KindOf(f)), m,
                                    footprint.bbMin, footprint.bbSize);
                double up = 0;
                for (size_t t = 0; t + 2 < m.Indices.size(); t += 3) {
                    const Vector3 &a = m.Vertices[m.Indices[t]], &b = m.Vertices[m.Indices[t + 1]],
                                  &d = m.Vertices[m.Indices[t + 2]];
                    // Faces along Cross(b - a, d - a); walls have no y part.
                    const double ny = static_cast<double>(d.x - a.x) * (b.z - a.z) -
                                      static_cast<double>(b.x - a.x) * (d.z - a.z);
                    (ny > 0 ? up : cover.down) += std::fabs(ny) / 2;
                }
                const double want = footprintArea(footprint.corners);
                cover.up += up;
                cover.footprints += want;
                ++cover.buildings;
                if (up < 0.99 * want) ++cover.short_;
            }
        }
    std::printf(
        "roofs over the packaged block: %d buildings, footprints %.0f m², roofs facing up %.0f m² "
        "(%.2f%%), facing down %.0f m², %d roofs short of their footprint\n",
        cover.buildings, cover.footprints, cover.up, 100 * cover.up / cover.footprints, cover.down,
        cover.short_);
    ASSERT_GT(cover.buildings, 1000);
    EXPECT_EQ(cover.down, 0.0);
    // A few footprints of the data cross themselves; their ear-clipped roofs may fall short of the
    // ring's signed area, but none lies face down.
    EXPECT_GT(cover.up / cover.footprints, 0.995);
    EXPECT_LT(cover.short_, cover.buildings / 100);
}

}  // namespace
}  // namespace buildingtest
