// Buildings that repeat in neighbouring real tiles are drawn once, and drawn again once the tile that
// drew them is gone; both building factories, both modes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "map/factories/BuildingFactory.h"
#include "map/factories/FlatBuildingFactory.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Factories::BuildingFactoryBase;
using Kartovel::Models::Factories::FlatBuildingFactory;

constexpr int kAx = 19295, kAy = 24640;  // City Hall
constexpr int kBx = 19296, kBy = 24640;  // its eastern neighbour

struct Polygon {
    std::string id;
    size_t corners;
};

// The building polygons of a tile text, in order.
std::vector<Polygon> polygonsOf(const std::string& text) {
    std::vector<Polygon> out;
    auto doc = JsonDocument::Parse(text);
    for (const JsonValue f : doc->root()["buildings"]["features"]) {
        if (f["geometry"]["type"].asStringView() != "Polygon") continue;
        out.push_back({f["properties"]["id"].jsonText(), f["geometry"]["coordinates"][0].count() - 1});
    }
    return out;
}

struct DedupCase {
    const char* name;
    bool merge;
    size_t verticesPerCorner;  // 5 for the extruded factory (roof and walls), 1 for the flat one
};

class BuildingDeduplicationTest : public MapLayerTest {
  protected:
    // What drawing `polygons` adds when `active` holds the ids drawn so far: vertices and buildings.
    static std::pair<size_t, size_t> expectedDraw(const std::vector<Polygon>& polygons,
                                                  std::set<std::string>& active, size_t perCorner) {
        size_t vertices = 0, buildings = 0;
        for (const Polygon& p : polygons) {
            if (!active.insert(p.id).second) continue;
            ++buildings;
            if (p.corners >= 3) vertices += perCorner * p.corners;
        }
        return {vertices, buildings};
    }
    static size_t verticesUnder(Tile* t) {
        size_t n = 0;
        for (Mesh* m : meshesUnder(t->gameObject())) n += m->vertices.size();
        return n;
    }
    // Buildings drawn on a tile: per feature one object each; merged, counted by vertices only.
    static size_t objectsOn(Tile* t) { return static_cast<size_t>(t->transform()->childCount()); }
};

TEST_F(BuildingDeduplicationTest, RepeatedIdsAreDrawnByTheFirstTileAndReleasedWhenItIsDestroyed) {
    const std::string textA = readFile(packagedTile(kAx, kAy));
    const std::string textB = readFile(packagedTile(kBx, kBy));
    ASSERT_FALSE(textA.empty());
    ASSERT_FALSE(textB.empty());
    const auto polysA = polygonsOf(textA), polysB = polygonsOf(textB);

    std::set<std::string> idsA, idsB, shared;
    for (auto& p : polysA) idsA.insert(p.id);
    for (auto& p : polysB) idsB.insert(p.id);
    for (auto& id : idsB)
        if (idsA.count(id)) shared.insert(id);
    ASSERT_FALSE(shared.empty()) << "the two tiles should share buildings";

    const std::vector<DedupCase> cases = {
        {"extruded, merged", true, 5},
        {"extruded, per feature", false, 5},
        {"flat, merged", true, 1},
        {"flat, per feature", false, 1},
    };
    for (const DedupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        BuildingFactoryBase* f = nullptr;
        if (c.verticesPerCorner == 5)
            f = makeFactory<BuildingFactory>(c.merge);
        else
            f = makeFactory<FlatBuildingFactory>(c.merge);

        std::set<std::string> active;
        Tile* a = makeTile(textA, kAx, kAy);
        f->Create(a);
        const auto drawnA = expectedDraw(polysA, active, c.verticesPerCorner);
        EXPECT_EQ(verticesUnder(a), drawnA.first);
        EXPECT_EQ(f->_active.size(), idsA.size());

        Tile* b = makeTile(textB, kBx, kBy);
        f->Create(b);
        const auto drawnB = expectedDraw(polysB, active, c.verticesPerCorner);
        EXPECT_EQ(verticesUnder(b), drawnB.first);
        EXPECT_EQ(drawnB.second, idsB.size() - shared.size());
        if (!c.merge) {
            EXPECT_EQ(objectsOn(b), drawnB.second);
        }
        EXPECT_EQ(f->_active.size(), active.size());

        // The drawing tile goes: its ids are forgotten; the neighbour keeps its gap.
        const size_t onB = verticesUnder(b);
        Destroy(a->gameObject());
        tick();
        EXPECT_EQ(f->_active.size(), idsB.size() - shared.size());
        for (const std::string& id : shared) EXPECT_EQ(f->_active.count(id), 0u) << id;
        EXPECT_EQ(verticesUnder(b), onB);

        // A tile with the same data built now draws exactly the forgotten shared buildings.
        Tile* again = makeTile(textB, kBx, kBy);
        f->Create(again);
        std::set<std::string> sharedOnly;
        for (const std::string& id : idsB)
            if (!shared.count(id)) sharedOnly.insert(id);
        const auto redrawn = expectedDraw(polysB, sharedOnly, c.verticesPerCorner);
        EXPECT_EQ(redrawn.second, shared.size());
        EXPECT_EQ(verticesUnder(again), redrawn.first);
        EXPECT_EQ(f->_active.size(), idsB.size());

        // A tile that outlives its factory forgets nothing and breaks nothing.
        Destroy(f->gameObject());
        tick();
        Destroy(b->gameObject());
        tick();
    }
}

}  // namespace
}  // namespace buildingtest
