// The object names each factory makes, by mode and kind: game code classifies raycast hits by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/factories/WaterFactory.h"
#include "tests/map/FactoriesTestSupport.h"

namespace facttest {
namespace {

using namespace Kartovel::Models::Settings;
using Kartovel::Models::Enums::LanduseKind;
using Kartovel::Models::Enums::RoadType;
using Kartovel::Models::Enums::WaterType;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Factories::RoadFactory;
using Kartovel::Models::Factories::WaterFactory;

// Picks the factory, its settings and the tile layer in the switch of the test below. A new value
// needs a branch there, or the factory pointer stays null.
enum class Layer { Roads, Landuse, Water };

// One row of the table: a single feature, the mode of the factory that draws it, and the names it
// must give. Rows are filled by position, so the order of the fields matters.
struct NameCase {
    // Becomes the last part of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores.
    std::string name;
    Layer layer;
    // True gathers the shapes of a kind into one object under a layer container; false makes
    // objects per feature.
    bool merged;
    // True also draws kinds that have no entry in the settings, which are otherwise left out for
    // roads and landuse.
    bool drawEverything;
    // Has to be one of these words exactly: geometryText() treats any other text as a
    // multipolygon.
    std::string geometry;  // "line", "multiline", "polygon", "multipolygon"
    // The inside of a JSON object without its braces, pasted into the feature as it is, so it must
    // not end in a comma.
    std::string properties;
    // Names of every object below the tile once the components have started, depth first.
    std::vector<std::string> expected;
};

// Gives the coordinates as JSON text and puts the matching GeoJSON type name into the second
// argument. The two have to agree, since the nesting of the brackets depends on the type.
std::string geometryText(const std::string& kind, std::string& type) {
    // The comma operator sets the type first and then returns the right-hand text. A line is a
    // plain list of positions.
    if (kind == "line") return type = "LineString", line({{0, 0}, {20, 0}});
    if (kind == "multiline")
        return type = "MultiLineString",
               "[" + line({{0, 0}, {20, 0}}) + "," + line({{0, 10}, {20, 10}}) + "]";
    // A polygon is a list of rings, so even a single outer ring needs the extra pair of brackets.
    if (kind == "polygon") return type = "Polygon", "[" + square(0, 0, 20) + "]";
    type = "MultiPolygon";
    // One level deeper again: a list of polygons, each a list of rings. The two squares sit 100
    // apart in x, so they are separate areas.
    return "[[" + square(-50, 0, 20) + "],[" + square(50, 0, 20) + "]]";
}

// Adds the table row to the shared fixture, so the tests here can use makeFactory(), makeTile()
// and the other helpers unchanged.
class FactoriesNamesTest : public FactoryTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FactoriesNamesTest, NamesTheObjects) {
    const NameCase& c = GetParam();
    // Held by the base type, so that the flags and Create() below are the same code for all three
    // layers.
    Factory* factory = nullptr;
    std::string layerName;
    switch (c.layer) {
        case Layer::Roads: {
            auto* f = makeFactory<RoadFactory>();
            f->FactorySettings = std::make_shared<RoadFactorySettings>();
            // Only paths and major roads get an entry. Highway is left out on purpose of the
            // table: its rows show what happens to a known kind without settings, with and without
            // drawEverything.
            RoadSettings path, major;
            path.Type = RoadType::Path;
            major.Type = RoadType::Major_Road;
            f->FactorySettings->SettingsRoad = {path, major};
            // The comma joins two assignments into one statement; both have to be set before the
            // break.
            factory = f, layerName = "roads";
            break;
        }
        case Layer::Landuse: {
            auto* f = makeFactory<LanduseFactory>();
            f->FactorySettings = std::make_shared<LanduseFactorySettings>();
            // Park and Forest are green zones and Residential isn't, so both forms of the landuse
            // name are covered. Cemetery has no entry, which gives the undrawn row.
            for (LanduseKind k : {LanduseKind::Park, LanduseKind::Forest, LanduseKind::Residential}) {
                LanduseSettings s;
                s.Type = k;
                f->FactorySettings->SettingsLanduse.push_back(s);
            }
            factory = f, layerName = "landuse";
            break;
        }
        case Layer::Water: {
            auto* f = makeFactory<WaterFactory>();
            f->FactorySettings = std::make_shared<WaterFactorySettings>();
            WaterSettings lake;
            lake.Type = WaterType::Lake;
            // Lake is the only listed water kind. Ocean and swimming_pool have no entry and,
            // unlike unlisted roads, are still drawn, under the name "Water Waters".
            f->FactorySettings->SettingsWater = {lake};
            factory = f, layerName = "water";
            break;
        }
    }
    // Both flags have to be set before Create(), which builds the objects in that one call.
    factory->MergeMeshes = c.merged;
    factory->JustDrawEverythingFam = c.drawEverything;
    std::string type;
    // Kept apart from the makeTile() call: geometryText() fills type, and the order in which the
    // arguments of one call are evaluated isn't fixed, so type could otherwise be read while still
    // empty.
    const std::string coordinates = geometryText(c.geometry, type);
    Tile* tile = makeTile(layerText(layerName, {feature(type, coordinates, c.properties)}));
    factory->Create(tile);
    tick();  // per-feature landuse names itself when it starts
    // The whole list is compared, so an extra, missing or reordered object fails as well. The list
    // is flat: it gives the depth-first order, not which object is the parent. An empty list means
    // that nothing was made below the tile.
    EXPECT_EQ(namesBelow(tile->transform()), c.expected);
}

// Ends in a comma, so a property has to follow it. Rows that join it to a kind get, for example,
// "id":42,"sort_rank":300,"kind":"path".
const char* const kId = R"("id":42,"sort_rank":300,)";

// Kinds match by exact spelling: "Major_Road" with capitals isn't a key and falls back to Path,
// while "major_road" gives "Major_Road Road". A merged layer makes its container even when nothing
// is drawn, hence the rows with only "Roads" or "Water Layer"; without merging, an undrawn feature
// leaves nothing at all. Per feature, a single line is called "road" but the parts of a multiline
// are called "Roads", one object each, whereas a landuse multipolygon stays one object.
INSTANTIATE_TEST_SUITE_P(ByFactoryModeAndKind, FactoriesNamesTest,
                         ::testing::Values(NameCase{"road_merged_major",
                                                    Layer::Roads,
                                                    true,
                                                    false,
                                                    "line",
                                                    std::string(kId) + R"("kind":"major_road")",
                                                    {"Roads", "Major_Road Road"}},
                                           NameCase{"road_merged_unknown_kind_is_path",
                                                    Layer::Roads,
                                                    true,
                                                    false,
                                                    "line",
                                                    std::string(kId) + R"("kind":"Major_Road")",
                                                    {"Roads", "Path Road"}},
                                           NameCase{"road_merged_unlisted_kind_not_drawn",
                                                    Layer::Roads,
                                                    true,
                                                    false,
                                                    "line",
                                                    std::string(kId) + R"("kind":"highway")",
                                                    {"Roads"}},
                                           NameCase{"road_merged_unlisted_kind_drawn_everything",
                                                    Layer::Roads,
                                                    true,
                                                    true,
                                                    "multiline",
                                                    std::string(kId) + R"("kind":"highway")",
                                                    {"Roads", "Highway Road"}},
                                           NameCase{"road_feature_line",
                                                    Layer::Roads,
                                                    false,
                                                    false,
                                                    "line",
                                                    std::string(kId) + R"("kind":"path")",
                                                    {"road"}},
                                           NameCase{"road_feature_multiline_parts",
                                                    Layer::Roads,
                                                    false,
                                                    false,
                                                    "multiline",
                                                    std::string(kId) + R"("kind":"path")",
                                                    {"Roads", "Roads"}},
                                           NameCase{"landuse_feature_green",
                                                    Layer::Landuse,
                                                    false,
                                                    false,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"forest")",
                                                    {"landuse greenZone Forest"}},
                                           NameCase{"landuse_feature_other",
                                                    Layer::Landuse,
                                                    false,
                                                    false,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"residential")",
                                                    {"landuse Residential"}},
                                           // Not a key (ASCII i): the fallback Park, a green zone.
                                           NameCase{"landuse_feature_industrial_is_park",
                                                    Layer::Landuse,
                                                    false,
                                                    false,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"industrial")",
                                                    {"landuse greenZone Park"}},
                                           NameCase{"landuse_feature_multipolygon_is_one_object",
                                                    Layer::Landuse,
                                                    false,
                                                    false,
                                                    "multipolygon",
                                                    std::string(kId) + R"("kind":"park")",
                                                    {"landuse greenZone Park"}},
                                           NameCase{"landuse_feature_unlisted_not_drawn",
                                                    Layer::Landuse,
                                                    false,
                                                    false,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"cemetery")",
                                                    {}},
                                           NameCase{"landuse_feature_unlisted_drawn_everything",
                                                    Layer::Landuse,
                                                    false,
                                                    true,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"cemetery")",
                                                    {"landuse Cemetery"}},
                                           NameCase{"landuse_merged",
                                                    Layer::Landuse,
                                                    true,
                                                    false,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"park")",
                                                    {"Landuse Layer", "Park Landuse"}},
                                           NameCase{"water_merged_no_kind",
                                                    Layer::Water,
                                                    true,
                                                    false,
                                                    "polygon",
                                                    R"("id":7)",
                                                    {"Water Layer", "Water Waters"}},
                                           NameCase{"water_merged_listed_kind",
                                                    Layer::Water,
                                                    true,
                                                    false,
                                                    "polygon",
                                                    R"("kind":"lake")",
                                                    {"Water Layer", "Lake Waters"}},
                                           NameCase{"water_merged_unlisted_kind",
                                                    Layer::Water,
                                                    true,
                                                    false,
                                                    "multipolygon",
                                                    R"("kind":"ocean")",
                                                    {"Water Layer", "Water Waters"}},
                                           NameCase{"water_merged_swimming_pool_is_water",
                                                    Layer::Water,
                                                    true,
                                                    false,
                                                    "polygon",
                                                    R"("kind":"swimming_pool")",
                                                    {"Water Layer", "Water Waters"}},
                                           NameCase{"water_feature",
                                                    Layer::Water,
                                                    false,
                                                    false,
                                                    "polygon",
                                                    std::string(kId) + R"("kind":"lake")",
                                                    {"water"}},
                                           // A line in the water layer is no area.
                                           NameCase{"water_merged_line_skipped",
                                                    Layer::Water,
                                                    true,
                                                    false,
                                                    "line",
                                                    R"("kind":"river")",
                                                    {"Water Layer"}}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// Shows the two names a per-feature landuse object goes through. Code that classifies it by name
// gets the final one only after a tick.
TEST_F(FactoryTest, ALanduseObjectIsNamedByIdUntilItStarts) {
    auto* f = makeFactory<LanduseFactory>();
    // The list of entries stays empty, so the park is drawn only because of the flag on the next
    // line.
    f->FactorySettings = std::make_shared<LanduseFactorySettings>();
    f->JustDrawEverythingFam = true;
    Tile* tile = makeTile(layerText("landuse", {feature("Polygon", "[" + square(0, 0, 20) + "]",
                                                        R"("id":123,"kind":"park","name":"Small Park")")}));
    // No tick has run yet when the names are read next, so the object is made but not started.
    f->Create(tile);
    // The name built from the id, here 123. It holds neither the kind nor the "greenZone" part.
    EXPECT_EQ(childNames(tile->transform()), std::vector<std::string>{"landuse 123"});
    tick();
    // Once started, the name comes from the kind and the id is gone from it. The feature's own
    // name, "Small Park", is used in neither.
    EXPECT_EQ(childNames(tile->transform()), std::vector<std::string>{"landuse greenZone Park"});
}

}  // namespace
}  // namespace facttest
