// The packaged Lower Manhattan block through the building, earth and boundary factories, both modes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "map/factories/BoundaryFactory.h"
#include "map/factories/BuildingFactory.h"
#include "map/factories/EarthFactory.h"
#include "map/factories/FlatBuildingFactory.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Enums::BoundaryType;
using Kartovel::Models::Factories::BoundaryFactory;
using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Factories::EarthFactory;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Factories::FlatBuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::EarthFactorySettings;

// Runs a block of 25 real tiles, 5 by 5 from this corner, through all four factories at once,
// first merged and then per feature. The fixture reads the tile texts once, and each mode builds
// new factories and tiles from them after an engine reset. The test then checks the log, the
// meshes, and the names and tags under each tile. Building counts are compared with the distinct
// ids in the data, and destroying the tiles must leave both building factories with no active
// buildings.
constexpr int kX0 = 19293, kY0 = 24638;

class BuildingNycBlockTest : public MapLayerTest {
  protected:
    void SetUp() override {
        // GoogleTest calls only the overriding SetUp, so the base one, which installs the engine
        // modules, has to be called here.
        MapLayerTest::SetUp();
        for (int x = kX0; x < kX0 + 5; ++x)
            for (int y = kY0; y < kY0 + 5; ++y) texts.push_back({x, y, readFile(packagedTile(x, y))});
    }
    struct TileText {
        int x, y;
        std::string text;
    };
    // Kept in the fixture, outside the engine, so the texts survive the reset between the two
    // modes.
    std::vector<TileText> texts;

    // Every factory, one mode; all of them on the scene at once, as a scene that adds them would run.
    std::vector<Factory*> factories(bool merge) {
        std::vector<Factory*> out;
        auto* extruded = GameObject::Create("buildings")->AddComponent<BuildingFactory>();
        extruded->FactorySettings = std::make_shared<BuildingFactorySettings>();
        auto* flat = GameObject::Create("flat buildings")->AddComponent<FlatBuildingFactory>();
        flat->FactorySettings = std::make_shared<BuildingFactorySettings>();
        flat->_useTriangulationNet = true;
        auto* earth = GameObject::Create("earth")->AddComponent<EarthFactory>();
        earth->FactorySettings = std::make_shared<EarthFactorySettings>();
        auto* boundaries = GameObject::Create("boundaries")->AddComponent<BoundaryFactory>();
        boundaries->_settings = std::make_shared<BoundaryFactorySettings>();
        for (BoundaryType kind : {BoundaryType::Unknown, BoundaryType::County}) {
            BoundarySettings s;
            s.Type = kind;
            boundaries->_settings->SettingsBoundary.push_back(s);
        }
        // The element type is spelled out because the four pointers have different types and a
        // plain braced list would not deduce one. The order matters too: the test casts entry 0 to
        // BuildingFactory and entry 1 to FlatBuildingFactory.
        for (Factory* f : std::initializer_list<Factory*>{extruded, flat, earth, boundaries}) {
            f->MergeMeshes = merge;
            f->AddMeshCollider = true;
            out.push_back(f);
        }
        tick();
        return out;
    }
};

TEST_F(BuildingNycBlockTest, EveryTileThroughEveryFactoryWithoutAnError) {
    ASSERT_EQ(texts.size(), 25u);
    // A set, because the same building can appear in more than one tile and must count once. An id
    // found in two tiles adds one entry here, and per feature two objects are expected for it, one
    // from each building factory.
    std::set<std::string> ids;
    for (const TileText& t : texts) {
        auto doc = JsonDocument::Parse(t.text);
        for (const JsonValue f : doc->root()["buildings"]["features"])
            if (f["geometry"]["type"].asStringView() == "Polygon")
                ids.insert(f["properties"]["id"].jsonText());
    }

    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merged" : "per feature");
        Engine::reset();
        // Clears the messages of the previous mode, so each mode is judged by its own log.
        Debug::ClearCaptured();
        std::vector<Factory*> all = factories(merge);
        std::vector<Tile*> tiles;
        for (const TileText& t : texts) {
            Tile* tile = makeTile(t.text, t.x, t.y);
            for (Factory* f : all) f->Create(tile);
            // Tiles stay alive until the counts are done, since destroying them is expected to
            // empty the _active records that those counts rely on.
            tiles.push_back(tile);
        }
        tick();
        // Only rings the triangulation rejects are logged, by it: self-crossing footprints in the data and
        // tiny ones whose corners coincide once rounded to single-precision degrees.
        for (const std::string& line : Debug::Captured())
            EXPECT_EQ(line.rfind("Triangulation:", 0), 0u) << line;

        size_t taggedTiles = 0, perFeatureBuildings = 0, vertices = 0;
        for (Tile* tile : tiles) {
            bool tagged = false;
            for (GameObject* g : objectsUnder(tile->gameObject())) {
                if (g->tag == "Buildings") tagged = true;
                // A prefix test, where the small b and the trailing space matter: it matches
                // "building 7" but not merged names such as "Buildings Layer".
                if (g->name.rfind("building ", 0) == 0) ++perFeatureBuildings;
            }
            if (tagged) ++taggedTiles;
            for (Mesh* m : meshesUnder(tile->gameObject())) {
                EXPECT_TRUE(m->Validate());
                vertices += m->vertices.size();
                // ASSERT leaves the test at the first bad vertex instead of reporting every one in
                // a large mesh.
                for (const Vector3& v : m->vertices)
                    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            }
        }
        EXPECT_GT(vertices, 0u);
        if (merge) {
            EXPECT_EQ(taggedTiles, tiles.size() - 1);  // the north-west tile holds no building
            EXPECT_EQ(perFeatureBuildings, 0u);
        } else {
            EXPECT_EQ(taggedTiles, 0u);
            EXPECT_EQ(perFeatureBuildings, 2 * ids.size());  // each building once per building factory
        }
        auto* extruded = static_cast<BuildingFactory*>(all[0]);
        // Checked in both modes: merging the meshes must not change how many buildings the factory
        // records, one for each distinct id.
        EXPECT_EQ(extruded->_active.size(), ids.size());
        for (Tile* tile : tiles) Destroy(tile->gameObject());
        tick();
        EXPECT_TRUE(extruded->_active.empty());
        EXPECT_TRUE(static_cast<FlatBuildingFactory*>(all[1])->_active.empty());
    }
}

}  // namespace
}  // namespace buildingtest
