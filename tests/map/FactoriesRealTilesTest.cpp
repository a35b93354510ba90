// Real tiles (Lower Manhattan, Shanghai) through the road, landuse and water factories in both modes,
// and the map scene's plug-ins over the packaged block: valid meshes and the names game code needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/factories/WaterFactory.h"
#include "map/location/BrainC.h"
#include "scenes/MapLayerStyles.h"
#include "scenes/MapScene.h"
#include "tests/map/FactoriesTestSupport.h"
#include "tests/map/TileManagerTestSupport.h"

namespace facttest {
namespace {

namespace fs = std::filesystem;
using Kartovel::Models::TileManagerKel;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Factories::RoadFactory;
using Kartovel::Models::Factories::WaterFactory;

// x and y are the zoom-16 tile numbers that place the tile, so they must belong to the same tile
// as the text at path.
struct TileFile {
    int x, y;
    fs::path path;
};

// Binary mode keeps the bytes as stored. A file that cannot be opened raises no error here and
// gives an empty string, so the caller has to check what it parsed.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Five columns by five rows make 25 tiles, centred on 19295/24640, the default tile of the support
// header. The list is built from numbers alone, without looking whether the files exist.
std::vector<TileFile> nycBlock() {
    std::vector<TileFile> out;
    const fs::path folder = fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
    for (int x = 19293; x <= 19297; ++x)
        for (int y = 24638; y <= 24642; ++y)
            out.push_back(
                {x, y,
                 folder / ("buildings_roads_landuse_water_" + std::to_string(x) + "_" + std::to_string(y))});
    return out;
}

// The shared sample folder (FENWISP_TILE_DATA overrides where it is); empty when it is not there.
std::vector<TileFile> shanghaiTiles() {
    const char* env = std::getenv("FENWISP_TILE_DATA");
    const fs::path folder = fs::path(env ? env : "/work/shared/data/tiles") / "shanghai" / "16";
    std::vector<TileFile> out;
    std::error_code ec;
    // The error_code overload answers false for a missing folder where the other one could throw,
    // so the caller gets an empty list and can skip its test.
    if (!fs::is_directory(folder, ec)) return out;
    // The folder name gives x and the file stem gives y. std::stoi throws on a name that does not
    // start with a number, so stray entries end the test.
    for (auto& xdir : fs::directory_iterator(folder))
        for (auto& file : fs::directory_iterator(xdir.path()))
            out.push_back({std::stoi(xdir.path().filename().string()), std::stoi(file.path().stem().string()),
                           file.path()});
    // Directory iteration has no fixed order; sorting by x, then y, keeps the order of tiles and
    // failures the same in every run.
    std::sort(out.begin(), out.end(),
              [](const TileFile& a, const TileFile& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

// What one run over a list of tiles left behind: the distinct object names, and the number of
// meshes summed over all tiles.
struct Found {
    std::set<std::string> names;
    size_t meshes = 0;
};

class FactoriesRealTilesTest : public FactoryTest {
  protected:
    RoadFactory* roads = nullptr;
    LanduseFactory* landuse = nullptr;
    WaterFactory* water = nullptr;

    void SetUp() override {
        // The base set-up resets the engine, so it has to come before any factory is created.
        // makeFactory also ticks once, which means that the styles and collider flags below are
        // set on factories that have already started.
        FactoryTest::SetUp();
        roads = makeFactory<RoadFactory>();
        roads->FactorySettings = MapLayerStyles::Roads();
        roads->AddMeshCollider = true;
        landuse = makeFactory<LanduseFactory>();
        landuse->FactorySettings = MapLayerStyles::Landuse();
        landuse->AddMeshCollider = true;
        water = makeFactory<WaterFactory>();
        water->FactorySettings = MapLayerStyles::Water();
        water->AddMeshCollider = true;
    }

    // Every tile through the three factories in one mode; every mesh checked.
    Found run(const std::vector<TileFile>& tiles, bool merged) {
        Found found;
        for (Factory* f : std::vector<Factory*>{roads, landuse, water}) f->MergeMeshes = merged;
        for (const TileFile& t : tiles) {
            // The tile gets its own numbers and not the defaults, because its bounds are computed
            // from them and must surround the positions in the file.
            Tile* tile = makeTile(readAll(t.path), t.x, t.y);
            EXPECT_TRUE(tile->Data->ok()) << t.path;
            for (Factory* f : std::vector<Factory*>{roads, landuse, water}) f->Create(tile);
            tick();
            for (GameObject* g : below(tile->transform())) {
                found.names.insert(g->name);
                auto mesh = meshOf(g);
                if (!mesh) continue;
                ++found.meshes;
                EXPECT_TRUE(mesh->Validate()) << t.path << " " << g->name;
                EXPECT_LE(mesh->vertexCount(), Mesh::kMaxVertices);
                // Road strips fold over at sharp turns (bends are not mitred); areas always face up.
                const bool strip = g->name.find("Road") != std::string::npos || g->name == "road";
                // The search is case-sensitive: "Major_Road Road" matches by its part "Road",
                // while the per-feature name "road" needs the exact comparison.
                if (!strip) {
                    EXPECT_TRUE(facesUp(*mesh)) << t.path << " " << g->name;
                }
            }
            // Each tile is destroyed before the next is made, so the tiles of a run do not pile
            // up.
            Destroy(tile->gameObject());
            tick();
        }
        return found;
    }

    static bool anyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    }

    void expectGameNames(const std::vector<TileFile>& tiles) {
        // The same tiles go through both modes because the names differ: merged objects are named
        // after a kind and its layer, such as "Park Landuse", and per-feature objects start with
        // the layer or consist of it alone.
        const Found merged = run(tiles, true);
        EXPECT_TRUE(merged.names.count("Water Waters"));
        EXPECT_TRUE(merged.names.count("Major_Road Road"));
        EXPECT_TRUE(merged.names.count("Minor_Road Road"));
        EXPECT_TRUE(merged.names.count("Path Road"));
        EXPECT_TRUE(merged.names.count("Park Landuse"));
        // This asks for more than one mesh per tile on average; 25 tiles need at least 26.
        EXPECT_GT(merged.meshes, tiles.size());

        const Found perFeature = run(tiles, false);
        EXPECT_TRUE(perFeature.names.count("landuse greenZone Park"));
        EXPECT_TRUE(anyStartsWith(perFeature.names, "landuse greenZone "));
        EXPECT_TRUE(perFeature.names.count("landuse Residential") ||
                    perFeature.names.count("landuse Parking"));
        EXPECT_TRUE(perFeature.names.count("road"));
        EXPECT_TRUE(perFeature.names.count("water"));
        EXPECT_FALSE(anyStartsWith(perFeature.names, "landuse 1"));  // every landuse object started
        // The captured log is cleared in set-up and not between the two runs, so this covers both
        // modes.
        EXPECT_FALSE(Debug::CapturedContains("Mesh '"));
    }
};

TEST_F(FactoriesRealTilesTest, LowerManhattanBuildsEveryLayerWithTheGameNames) {
    expectGameNames(nycBlock());
}

TEST_F(FactoriesRealTilesTest, ShanghaiBuildsEveryLayerWithTheGameNames) {
    const auto tiles = shanghaiTiles();
    if (tiles.empty()) GTEST_SKIP() << "no Shanghai sample tiles here (set FENWISP_TILE_DATA)";
    // The exact count catches a sample folder that is only partly there, which the name checks
    // alone could let through.
    EXPECT_EQ(tiles.size(), 34u);
    expectGameNames(tiles);
}

// The map scene's own plug-ins over the packaged block, as a first run builds it from the cache.
class MapPluginsTest : public tiletest::TileMapTest {};

TEST_F(MapPluginsTest, TheSceneFactoriesGiveRaycastableRoadsWaterAndGreenZones) {
    buildMapScenePlugins();

    EXPECT_EQ(manager->_tileLayers, "buildings,roads,landuse,water");
    // With no request sent, the tiles checked below cannot have come from the network.
    EXPECT_TRUE(net->requests().empty());
    int roadColliders = 0, waterColliders = 0, green = 0, open = 0, tilesWithRoads = 0;
    for (auto& [key, ref] : manager->Tiles) {
        Tile* tile = ref.get();
        ASSERT_TRUE(tile && tile->Data);
        bool roadsHere = false;
        for (GameObject* g : facttest::below(tile->transform())) {
            const std::string& n = g->name;
            const bool collider = g->GetComponent<MeshCollider>() != nullptr;
            // The length check keeps size() - 5 from wrapping round on short names and asks for
            // text before the suffix. "Path Road" has nine characters, so the comparison starts at
            // index 4.
            if (n.size() > 5 && n.compare(n.size() - 5, 5, " Road") == 0) {
                EXPECT_TRUE(collider) << n;
                // The bool adds 0 or 1. The tile counts as having roads even if a collider is
                // missing, so the two faults show up separately.
                roadColliders += collider, roadsHere = true;
            }
            if (n == "Water Waters") waterColliders += collider;
            // Green zones must be tested first, since their names also start with "landuse " and
            // would otherwise be counted as open.
            if (n.rfind("landuse greenZone ", 0) == 0)
                ++green;
            else if (n.rfind("landuse ", 0) == 0)
                ++open;
        }
        tilesWithRoads += roadsHere;
    }
    // All 25 tiles of the block must have a road; the next line then asks for more than three road
    // colliders per tile on average.
    EXPECT_EQ(tilesWithRoads, 25);
    EXPECT_GT(roadColliders, 75);
    EXPECT_GT(waterColliders, 10);
    EXPECT_GT(green, 50);
    EXPECT_GT(open, 50);

    // A ray straight down finds map objects over most of the block; some of them roads and water.
    int hits = 0, roadHits = 0, waterHits = 0;
    // Each axis has 61 steps from -240 to 240, which makes 3721 rays; the 3000 hits asked for
    // below are about four fifths of them.
    for (int x = -240; x <= 240; x += 8)
        for (int z = -240; z <= 240; z += 8) {
            RaycastHit hit;
            // The ray starts at height 40 and reaches 50 down, so it ends at -10, below the ground
            // plane. A miss is no failure by itself and only lowers the count.
            if (!Physics::Raycast(Ray(Vector3(float(x), 40, float(z)), Vector3(0, -1, 0)), hit, 50)) continue;
            ++hits;
            const std::string& n = hit.gameObject()->name;
            roadHits += n.find("Road") != std::string::npos;
            waterHits += n == "Water Waters";
        }
    EXPECT_GT(hits, 3000);
    EXPECT_GT(roadHits, 100);
    EXPECT_GT(waterHits, 50);
}

}  // namespace
}  // namespace facttest
