// The names and tags of what the building, earth and boundary factories make, per factory and mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Factories::BoundaryFactory;
using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Factories::EarthFactory;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Factories::FlatBuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::BuildingSettings;

// Runs each factory on a small synthetic tile and compares the full list of objects it leaves
// under that tile with an expected list of names and tags. Each row of the case table carries a
// function that builds its factory, so one loop drives four factory classes through a common base
// pointer. The loop resets the engine, makes the factory and the tile, calls Create and ticks
// before it reads the scene. Names, tags, count and order are all compared, so an extra, missing
// or reordered object fails the case.
struct NameCase {
    const char* name;
    std::function<Factory*(MapLayerTest&, bool)> make;
    bool merge;
    std::string layerName;
    std::vector<std::string> features;
    // Every object under the tile, depth first, as "name|tag", once the components have started.
    std::vector<std::string> expected;
};

std::shared_ptr<BuildingFactorySettings> buildingStyles() {
    auto a = std::make_shared<BuildingFactorySettings>();
    BuildingSettings r;
    r.Type = BuildingType::Residential;
    a->SettingsBuildings.push_back(r);
    return a;
}

// Gives the free functions below a public way to makeFactory, which is protected in MapLayerTest
// and so out of their reach.
class BuildingLayerNamesTest : public MapLayerTest {
  public:
    template <class F>
    F* make(bool merge) {
        return makeFactory<F>(merge);
    }
};

// The downcast holds only while the caller is a test of BuildingLayerNamesTest, as *this in the
// loop is. makeFactory has already ticked when the styles are set, so they are in place for Create
// but not for the factory's start.
template <class F>
Factory* buildings(MapLayerTest& t, bool merge) {
    auto* f = static_cast<BuildingLayerNamesTest&>(t).make<F>(merge);
    f->FactorySettings = buildingStyles();
    return f;
}
Factory* earth(MapLayerTest& t, bool merge) {
    return static_cast<BuildingLayerNamesTest&>(t).make<EarthFactory>(merge);
}
Factory* boundaries(MapLayerTest& t, bool merge) {
    auto* f = static_cast<BuildingLayerNamesTest&>(t).make<BoundaryFactory>(merge);
    f->_settings = std::make_shared<BoundaryFactorySettings>();
    BoundarySettings county;
    county.Type = BoundaryType::County;
    f->_settings->SettingsBoundary.push_back(county);
    return f;
}

TEST_F(BuildingLayerNamesTest, NamesAndTagsPerFactoryAndMode) {
    // The second house has a name but no landuse_kind: merged, it is expected under "Unknown
    // Buildings"; per feature, its name replaces the id, giving "building Town Hall" and not
    // "building 8".
    const std::vector<std::string> houses = {
        footprint(square(), R"("id":7,"height":4,"landuse_kind":"residential")"),
        footprint(square(), R"("id":8,"height":4,"name":"Town Hall")"),
    };
    // The kinds differ, yet merged both areas share the one object "Earth Earths"; per feature
    // each gets its own, named without its id.
    const std::vector<std::string> areas = {
        feature("Polygon", "[" + positions(square(), true) + "]", R"("id":1,"kind":"earth")"),
        feature("Polygon", "[" + positions(square(), true) + "]", R"("id":2,"kind":"cliff")"),
    };
    // One feature with two separate lines. Per feature, each line becomes an object named
    // "Boundary", so the two features in lines give three objects.
    const std::string two = "[" + positions({{0, 0}, {5, 0}}) + "," + positions({{0, 5}, {5, 5}}) + "]";
    const std::vector<std::string> lines = {
        feature("LineString", positions({{0, 0}, {10, 0}}), R"("id":9,"kind":"county")"),
        feature("MultiLineString", two, R"("id":10,"kind":"county")"),
    };
    const std::vector<NameCase> cases = {
        {"extruded, merged",
         buildings<BuildingFactory>,
         true,
         "buildings",
         houses,
         {"Buildings Layer|Untagged", "Residential Buildings|Buildings", "Unknown Buildings|Buildings"}},
        {"extruded, per feature",
         buildings<BuildingFactory>,
         false,
         "buildings",
         houses,
         {"building 7|Untagged", "building Town Hall|Untagged"}},
        {"flat, merged",
         buildings<FlatBuildingFactory>,
         true,
         "buildings",
         houses,
         {"Buildings Layer|Untagged", "Residential Buildings|Untagged", "Unknown Buildings|Untagged"}},
        {"flat, per feature",
         buildings<FlatBuildingFactory>,
         false,
         "buildings",
         houses,
         {"building 7|Untagged", "building Town Hall|Untagged"}},
        {"earth, merged", earth, true, "earth", areas, {"Earth Layer|Untagged", "Earth Earths|Untagged"}},
        {"earth, per feature", earth, false, "earth", areas, {"earth|Untagged", "earth|Untagged"}},
        {"boundaries, merged", boundaries, true, "boundaries", lines, {"Boundary|Untagged"}},
        {"boundaries, per feature",
         boundaries,
         false,
         "boundaries",
         lines,
         {"boundary 9|Untagged", "Boundary|Untagged", "Boundary|Untagged"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Factory* f = c.make(*this, c.merge);
        Tile* tile = makeTile(tileText(c.layerName, c.features));
        f->Create(tile);
        tick();
        std::vector<std::string> got;
        // The walk starts with the tile's own object, which is left out because the factory did
        // not make it.
        for (GameObject* g : objectsUnder(tile->gameObject()))
            if (g != tile->gameObject()) got.push_back(g->name + "|" + g->tag);
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
}  // namespace buildingtest
