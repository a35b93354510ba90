// The packaged Lower Manhattan block through every factory in both modes, and through the map scene's
// plug-ins from the cache, digested bit for bit: names, placement, meshes, materials, colliders, the
// merged buildings' footprints and the feature fields. The expected digests were taken from the factories
// as they stood before they were made faster, so that no speed-up can draw another map. The area
// triangles changed once since, when small simple rings stopped going to the geometry library (their
// order, and the diagonal of a few rings with four corners on one circle);
// TheAreaLayersGetTheLibrarysTriangles below holds them to the library's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tests/support/LibraryTriangles.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/BoundaryFactory.h"
#include "map/factories/BuildingFactory.h"
#include "map/factories/EarthFactory.h"
#include "map/factories/FeatureReader.h"
#include "map/factories/FlatBuildingFactory.h"
#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/factories/WaterFactory.h"
#include "map/models/Boundary.h"
#include "map/models/Building.h"
#include "map/models/BuildingFootprints.h"
#include "map/models/Earth.h"
#include "map/models/Landuse.h"
#include "map/models/Road.h"
#include "map/models/Water.h"
#include "scenes/MapLayerStyles.h"
#include "scenes/MapScene.h"
#include "scenes/MapSceneBuildings.h"
#include "tests/map/FactoriesTestSupport.h"
#include "tests/map/TileManagerTestSupport.h"

namespace blockmeshes {
namespace {

using namespace Kartovel::Models;
using namespace Kartovel::Models::Factories;

// FNV-1a over the bytes of everything added, with a few counts beside it for a quicker diagnosis.
struct Digest {
    uint64_t hash = 1469598103934665603ull;
    size_t objects = 0, vertices = 0, indices = 0;

    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(std::string_view s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    void maybe(const std::optional<std::string>& s) {
        value(s.has_value());
        if (s) text(*s);
    }
    template <class T>
    void list(const std::vector<T>& v) {
        value(v.size());
        bytes(v.data(), v.size() * sizeof(T));
    }

    void mesh(const Mesh& m) {
        list(m.vertices);
        list(m.triangles);
        list(m.uv);
        list(m.normals);
        list(m.colors);
        value(m.subMeshes.size());
        for (const SubMeshDescriptor& s : m.subMeshes) value(s.indexStart), value(s.indexCount);
        vertices += m.vertices.size();
        indices += m.triangles.size();
    }

    template <class Feature>
    void fields(const Feature* f) {
        value(f != nullptr);
        if (!f) return;
        text(f->Id);
        text(f->Type);
        if constexpr (std::is_same_v<decltype(f->Name), std::string>)
            text(f->Name);
        else
            maybe(f->Name);
        value(f->SortKey);
    }

    void object(const GameObject* g) {
        ++objects;
        text(g->name);
        text(g->tag);
        value(g->activeSelf());
        const Transform* t = g->transform();
        value(t->localPosition);
        value(t->localRotation);
        value(t->localScale);

        auto* filter = g->GetComponent<MeshFilter>();
        value(filter && filter->sharedMesh);
        if (filter && filter->sharedMesh) mesh(*filter->sharedMesh);
        auto* renderer = g->GetComponent<MeshRenderer>();
        value(renderer != nullptr);
        if (renderer) {
            value(renderer->enabled);
            for (const auto& m : renderer->sharedMaterials()) text(m ? m->name : "-");
        }
        auto* collider = g->GetComponent<MeshCollider>();
        value(collider != nullptr);
        if (collider) {
            value(collider->convex);
            value(collider->isTrigger);
            value(filter && collider->sharedMesh == filter->sharedMesh);
        }
        if (auto* footprints = g->GetComponent<BuildingFootprints>()) {
            for (const BuildingFootprints::Entry& e : footprints->Buildings) {
                text(e.Id);
                value(e.FirstVertex), value(e.VertexCount), value(e.FirstIndex), value(e.IndexCount);
                value(e.Corners), value(e.Min), value(e.Max), value(e.Base), value(e.Roof);
            }
        }
        const auto* landuse = g->GetComponent<Landuse>();
        fields(landuse);
        if (landuse) value(landuse->Kind), text(landuse->zone);
        const auto* road = g->GetComponent<Road>();
        fields(road);
        if (road) text(road->Kind);
        const auto* water = g->GetComponent<Water>();
        fields(water);
        if (water) text(water->Kind);
        const auto* earth = g->GetComponent<Earth>();
        fields(earth);
        if (earth) text(earth->Kind);
        const auto* boundary = g->GetComponent<Boundary>();
        fields(boundary);
        if (boundary) text(boundary->Kind);
        const auto* building = g->GetComponent<Building>();
        fields(building);
        if (building) text(building->Kind), text(building->LanduseKind);
    }

    void below(Transform* root) {
        for (GameObject* g : facttest::below(root)) object(g);
    }
};

struct Expected {
    uint64_t hash;
    size_t objects, vertices, indices;
};

void expectDigest(const Digest& d, const Expected& e) {
    EXPECT_EQ(d.objects, e.objects);
    EXPECT_EQ(d.vertices, e.vertices);
    EXPECT_EQ(d.indices, e.indices);
    EXPECT_EQ(d.hash, e.hash) << std::hex << "0x" << d.hash << "ull";
}

// Whether d lies on the circle through a, b and c, to a part in a billion of its radius.
bool onCircle(const Triangulation::Point& a, const Triangulation::Point& b, const Triangulation::Point& c,
              const Triangulation::Point& d) {
    const double k = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double sa = a.x * a.x + a.y * a.y, sb = b.x * b.x + b.y * b.y, sc = c.x * c.x + c.y * c.y;
    const double ux = (sa * (b.y - c.y) + sb * (c.y - a.y) + sc * (a.y - b.y)) / k;
    const double uy = (sa * (c.x - b.x) + sb * (a.x - c.x) + sc * (b.x - a.x)) / k;
    const double r = std::hypot(a.x - ux, a.y - uy);
    return std::fabs(std::hypot(d.x - ux, d.y - uy) - r) <= 1e-9 * r;
}

class BlockMeshesTest : public tiletest::TileMapTest {
  protected:
    void SetUp() override {
        TileMapTest::SetUp();
        Random::InitState(21);
        Random::ClearScript();
    }

    // Every layer factory, the map scene's styles where it has them; started.
    std::vector<Factory*> everyFactory(bool merge) {
        GameObject* host = GameObject::Create("factories");
        std::vector<Factory*> all;
        all.push_back(AddMapSceneBuildings(host));
        auto* flat = host->AddComponent<FlatBuildingFactory>();
        flat->FactorySettings = MapSceneBuildingStyles();
        flat->_useTriangulationNet = true;  // the roofs the ear clipper does not make
        all.push_back(flat);
        auto* roads = host->AddComponent<RoadFactory>();
        roads->FactorySettings = MapLayerStyles::Roads();
        all.push_back(roads);
        auto* landuse = host->AddComponent<LanduseFactory>();
        landuse->FactorySettings = MapLayerStyles::Landuse();
        all.push_back(landuse);
        auto* water = host->AddComponent<WaterFactory>();
        water->FactorySettings = MapLayerStyles::Water();
        all.push_back(water);
        auto* earth = host->AddComponent<EarthFactory>();
        earth->FactorySettings = std::make_shared<Kartovel::Models::Settings::EarthFactorySettings>();
        all.push_back(earth);
        auto* boundaries = host->AddComponent<BoundaryFactory>();
        boundaries->_settings = std::make_shared<BoundaryFactorySettings>();
        for (auto kind : {Enums::BoundaryType::Unknown, Enums::BoundaryType::County}) {
            BoundarySettings s;
            s.Type = kind;
            boundaries->_settings->SettingsBoundary.push_back(s);
        }
        all.push_back(boundaries);
        for (Factory* f : all) {
            f->MergeMeshes = merge;
            f->AddMeshCollider = true;
        }
        tick();
        return all;
    }

    // The block's tiles, each through every factory in one mode, digested tile by tile.
    Digest factoriesOnBlock(bool merge) {
        std::vector<Factory*> all = everyFactory(merge);
        std::vector<Tile*> tiles;
        for (int x = tiletest::kCentreX - 2; x <= tiletest::kCentreX + 2; ++x)
            for (int y = tiletest::kCentreY - 2; y <= tiletest::kCentreY + 2; ++y) {
                Tile* tile = facttest::makeTile(
                    tiletest::readFile(tiletest::packagedBlock() / tiletest::cacheName(x, y)), x, y);
                for (Factory* f : all) f->Create(tile);
                tiles.push_back(tile);
            }
        tick();  // the per-feature components start
        Digest d;
        for (Tile* tile : tiles) d.below(tile->transform());
        return d;
    }
};

TEST_F(BlockMeshesTest, TheMapScenePlugInsBuildTheBlockAsBefore) {
    buildMapScenePlugins();
    ASSERT_EQ(manager->Tiles.size(), 25u);
    Digest d;
    d.below(manager->TileHost->transform());
    expectDigest(d, {0xdc4e37db4c99f50aull, 690, 237000, 407517});
}

TEST_F(BlockMeshesTest, EveryFactoryBuildsTheBlockAsBefore) {
    struct Case {
        bool merge;
        Expected expected;
    };
    for (const Case& c : {Case{true, {0x3affd0a2332868feull, 597, 279837, 503973}},
                          Case{false, {0x8a33140e8a2962adull, 12959, 279837, 503973}}}) {
        SCOPED_TRACE(c.merge ? "merged" : "per feature");
        Engine::reset();
        Random::InitState(21);
        expectDigest(factoriesOnBlock(c.merge), c.expected);
    }
}

// The area layers' triangles are those of the geometry library's constrained Delaunay triangulation:
// for every ring of the block's landuse, water and earth, the same triangles, or, where four corners lie
// on one circle and either diagonal will do, as many covering the same area.
TEST_F(BlockMeshesTest, TheAreaLayersGetTheLibrarysTriangles) {
    size_t rings = 0, same = 0;
    for (int x = tiletest::kCentreX - 2; x <= tiletest::kCentreX + 2; ++x)
        for (int y = tiletest::kCentreY - 2; y <= tiletest::kCentreY + 2; ++y) {
            Tile* tile = facttest::makeTile(
                tiletest::readFile(tiletest::packagedBlock() / tiletest::cacheName(x, y)), x, y);
            for (const char* layer : {"landuse", "water", "earth"}) {
                const JsonValue features = (*tile->Data)[layer]["features"];
                for (size_t f = 0; f < features.count(); ++f) {
                    const JsonValue geometry = features[f]["geometry"];
                    for (const JsonValue& r : FeatureReader::WaterRings(geometry)) {
                        FeatureReader::Ring ring;
                        if (!FeatureReader::ReadRing(r, tile->Rect.Center(), ring)) continue;
                        std::set<std::pair<double, double>> distinct;
                        for (const auto& p : ring) distinct.insert({p.x, p.y});
                        if (distinct.size() != ring.size()) continue;  // the library merges those itself
                        const auto ours = librarytriangles::asSet(ring, Triangulation::Triangulate(ring));
                        const auto theirs = librarytriangles::of(ring);
                        ++rings;
                        if (ours == theirs) {
                            ++same;
                            continue;
                        }
                        SCOPED_TRACE(std::string(layer) + " feature " + std::to_string(f));
                        EXPECT_EQ(ours.size(), theirs.size());
                        // Each triangle the library does not make has a corner of one it makes but
                        // this one does not on its circle.
                        for (const auto& t : ours) {
                            if (theirs.count(t)) continue;
                            bool cocircular = false;
                            for (const auto& u : theirs) {
                                if (ours.count(u)) continue;
                                for (int v : u)
                                    if (v != t[0] && v != t[1] && v != t[2])
                                        cocircular = cocircular ||
                                                     onCircle(ring[t[0]], ring[t[1]], ring[t[2]], ring[v]);
                            }
                            EXPECT_TRUE(cocircular) << t[0] << " " << t[1] << " " << t[2];
                        }
                    }
                }
            }
        }
    EXPECT_GT(rings, 400u);
    EXPECT_GT(same, rings * 9 / 10);
}

}  // namespace
}  // namespace blockmeshes
