/*
 * Pins how feature kind texts from map data turn into enumeration members, and how members turn
 * back into names. One test feeds sample texts through the converters and records the fallback for
 * texts that no table knows. Another fixes member numbers and names. The last rebuilds each
 * table's keys from the member names through checkTable, so a renamed, added or reordered member
 * shows up as a mismatch. The key rules differ between layers, and the sample texts include near
 * misses that fall on the wrong side of them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>

#include "map/helpers/Extensions.h"

using Kartovel::Helpers::Extensions;
using namespace Kartovel::Models::Enums;
using Assets::Kartovel::Models::Enums::PoiType;

namespace {
// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Checks a table against its enumeration: one key per member (from firstValue on), each key derived
// from the member's name by the layer's rule.
template <typename E>
void checkTable(const std::unordered_map<std::string, E>& table, int members, int firstValue,
                const std::function<std::string(const std::string&)>& keyOf) {
    // Size, distinct values and the loop below work together: with as many entries as members and
    // each derived key found at its own value, no extra or doubled entry can remain. For points of
    // interest that is 287 - 1 = 286 entries.
    EXPECT_EQ(static_cast<int>(table.size()), members - firstValue);
    std::set<int> values;
    for (const auto& [key, member] : table) values.insert(static_cast<int>(member));
    EXPECT_EQ(static_cast<int>(values.size()), members - firstValue);
    for (int v = firstValue; v < members; ++v) {
        const std::string name = ToString(static_cast<E>(v));
        const std::string key = keyOf(name);
        SCOPED_TRACE(name);
        // Stops before table.at, which would throw on a missing key. A fatal failure leaves this
        // function alone, so the caller still goes on to the other tables.
        ASSERT_EQ(table.count(key), 1u) << "missing key " << key;
        EXPECT_EQ(static_cast<int>(table.at(key)), v);
    }
}
}  // namespace

TEST(FeatureKinds, ConversionsAndFallbacks) {
    // The converters return different enumerations; wrapping each one to return int lets a single
    // table of cases hold them together.
    struct Case {
        const char* layer;
        std::function<int(const std::string&)> convert;
        std::string text;
        int expected;
    };
    auto landuse = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToLanduseType(s)); };
    auto building = [](const std::string& s) {
        return static_cast<int>(Extensions::ConvertToBuildingType(s));
    };
    auto boundary = [](const std::string& s) {
        return static_cast<int>(Extensions::ConvertToBoundaryType(s));
    };
    auto water = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToWaterType(s)); };
    auto railway = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToRailwayType(s)); };
    auto road = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToRoadType(s)); };
    auto earth = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToEarthType(s)); };
    auto place = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToPlaceType(s)); };
    auto poi = [](const std::string& s) { return static_cast<int>(Extensions::ConvertToPoiType(s)); };
    // Begins with the dotless i, U+0131, as the industrial key does in the landuse and building
    // tables. Plain "industrial" therefore misses: landuse falls back to 49 (Park) and building to
    // 0, while this spelling gives 41 in both.
    const std::string dotless = "\u0131ndustrial";
    // Fallbacks differ by layer: landuse gives 49, water 8, road 7, and building, boundary, place
    // and poi 0. Matching is case-sensitive, so "major_road" gives 5 but "Major_Road" drops to 7,
    // and "city_Wall" gives 2 but "city_wall" drops to 0. "Park" seems to match as landuse only
    // because the fallback is Park too.
    const Case cases[] = {
        {"landuse", landuse, "park", 49},
        {"landuse", landuse, "Park", 49},
        {"landuse", landuse, "forest", 30},
        {"landuse", landuse, "industrial", 49},
        {"landuse", landuse, dotless, 41},
        {"landuse", landuse, "residential", 66},
        {"landuse", landuse, "parking", 51},
        {"landuse", landuse, "a_new_kind", 49},
        {"landuse", landuse, "", 49},
        {"building", building, "industrial", 0},
        {"building", building, dotless, 41},
        {"building", building, "retail", 68},
        {"building", building, "Retail", 0},
        {"boundary", boundary, "city_Wall", 2},
        {"boundary", boundary, "city_wall", 0},
        {"boundary", boundary, "aboriginal_lands", 0},
        {"boundary", boundary, "lease_limit", 0},
        {"boundary", boundary, "line_of_control", 0},
        {"boundary", boundary, "line_Of_Control", 11},
        {"boundary", boundary, "overlay_limit", 0},
        {"boundary", boundary, "retaining_wall", 0},
        {"boundary", boundary, "snow_fence", 0},
        {"boundary", boundary, "country", 3},
        {"water", water, "swimming_Pool", 7},
        {"water", water, "swimming_pool", 8},
        {"water", water, "", 8},
        {"water", water, "lake", 3},
        {"railway", railway, "Tram", 11},
        {"railway", railway, "tram", 9},
        {"railway", railway, "Light_rail", 4},
        {"road", road, "major_road", 5},
        {"road", road, "Major_Road", 7},
        {"road", road, "Minor_Road", 7},
        {"road", road, "highway", 4},
        {"earth", earth, "cliff", 2},
        {"earth", earth, "ridge ", 3},
        {"earth", earth, "valley", 5},
        {"place", place, "isolatedDwelling", 8},
        {"place", place, "historic_place", 7},
        {"place", place, "isolated_dwelling", 0},
        {"place", place, "populated_place", 0},
        {"place", place, "historicPlace", 0},
        {"place", place, "neighbourhood", 12},
        {"poi", poi, "toilets", 256},
        {"poi", poi, "unknown", 0},
        {"poi", poi, "advertising_agency", 4},
        {"poi", poi, "doityourself", 84},
        {"poi", poi, "it", 142},
        {"poi", poi, "put_in_egress", 206},
        {"poi", poi, "put_in", 207},
        {"poi", poi, "zoo", 286},
        {"poi", poi, "accountant", 1},
        {"poi", poi, "Toilets", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(c.text), c.expected) << c.layer << " \"" << c.text << "\"";
    }
    // Every table but the POI one has the key "unknown" for member 0.
    for (const auto& convert : std::vector<std::function<int(const std::string&)>>{
             landuse, building, boundary, water, railway, road, earth, place}) {
        // For landuse, water and road this proves the key exists, since their fallback is not 0.
        // For building, boundary and place a missing key would give 0 as well, and the table test
        // covers that.
        EXPECT_EQ(convert("unknown"), 0);
    }
}

// The numbers are written out because a member inserted in the middle would shift those after it
// without any compile error.
TEST(FeatureKinds, MemberValuesAndNames) {
    EXPECT_EQ(ToString(LanduseKind::Golf_course), "Golf_course");
    EXPECT_EQ(ToString(static_cast<LanduseKind>(36)), "Golf_course");
    EXPECT_EQ(ToString(static_cast<WaterType>(8)), "Water");
    EXPECT_EQ(static_cast<int>(LanduseKind::Forest), 30);
    EXPECT_EQ(static_cast<int>(LanduseKind::Industrial), 41);
    EXPECT_EQ(static_cast<int>(LanduseKind::Park), 49);
    EXPECT_EQ(static_cast<int>(LanduseKind::Protected_land), 50);
    EXPECT_EQ(static_cast<int>(LanduseKind::Parking), 51);
    EXPECT_EQ(static_cast<int>(LanduseKind::Zoo), 101);
    EXPECT_EQ(static_cast<int>(BuildingType::Zoo), 101);
    EXPECT_EQ(static_cast<int>(PoiType::AdvertisingAgency), 4);
    EXPECT_EQ(static_cast<int>(PoiType::Doityourself), 84);
    EXPECT_EQ(static_cast<int>(PoiType::It), 142);
    EXPECT_EQ(static_cast<int>(PoiType::PutInEgress), 206);
    EXPECT_EQ(static_cast<int>(PoiType::Toilets), 256);
    EXPECT_EQ(static_cast<int>(PoiType::Zoo), 286);
    EXPECT_EQ(ToString(PoiType::PutInEgress), "PutInEgress");
    EXPECT_EQ(ToString(RoadType::Major_Road), "Major_Road");
    EXPECT_EQ(ToString(BoundaryType::Line_Of_Control), "Line_Of_Control");
    EXPECT_EQ(ToString(PlaceType::MeteorologicalStation), "MeteorologicalStation");
    EXPECT_EQ(ToString(RailwayType::Narrow_gauge), "Narrow_gauge");
    EXPECT_EQ(ToString(EarthType::Valley), "Valley");
    // A value outside the enumeration shows as its number.
    EXPECT_EQ(ToString(static_cast<WaterType>(9)), "9");
    // With the case above this covers both ends: 9 is one past the last water member, and -1 lies
    // below the first.
    EXPECT_EQ(ToString(static_cast<LanduseKind>(-1)), "-1");
}

TEST(FeatureKinds, TablesMatchTheirEnumerations) {
    auto asIs = [](const std::string& name) { return name; };
    // Lowers the first letter and leaves the rest, so "Line_Of_Control" becomes "line_Of_Control".
    // It takes the name by value to change it, and the name must not be empty.
    auto firstLowered = [](std::string name) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        return name;
    };
    checkTable(Extensions::RoadTypes(), 11, 0, lower);
    checkTable(Extensions::EarthTypes(), 6, 0, lower);
    checkTable(Extensions::WaterTypes(), 9, 0, firstLowered);
    checkTable(Extensions::BoundaryTypes(), 18, 0, firstLowered);
    // Railway keys are the member names unchanged, except that "Unknown" is keyed in lower case.
    // That is why "Tram" converts to 11 and "tram" does not.
    checkTable(Extensions::RailwayTypes(), 12, 0,
               [&](const std::string& name) { return name == "Unknown" ? lower(name) : asIs(name); });
    // These four keep a capital inside the key. The other place names are lowered throughout,
    // apart from HistoricPlace, whose key has an underscore.
    const std::set<std::string> placeAsWritten = {"isolatedDwelling", "meteorologicalStation",
                                                  "populatedPlace", "scientificStation"};
    checkTable(Extensions::PlaceTypes(), 21, 0, [&](const std::string& name) {
        if (name == "HistoricPlace") return std::string("historic_place");
        const std::string k = firstLowered(name);
        // The set is searched with the first letter already lowered: "IsolatedDwelling" becomes
        // "isolatedDwelling" and is kept, while a name not listed is lowered from its original
        // form.
        return placeAsWritten.count(k) ? k : lower(name);
    });
    auto landuseKey = [](const std::string& name) {
        return name == "Industrial" ? std::string("\u0131ndustrial") : lower(name);
    };
    checkTable(Extensions::LanduseKinds(), 102, 0, landuseKey);
    checkTable(Extensions::BuildingTypes(), 102, 0, landuseKey);
    // The two enumerations must agree name for name, so a number read as either kind shows the
    // same text.
    for (int v = 0; v < 102; ++v) {
        EXPECT_EQ(ToString(static_cast<LanduseKind>(v)), ToString(static_cast<BuildingType>(v)));
    }
    // POI keys: words in lower case joined by "_"; the member name capitalises each word.
    checkTable(Extensions::PoiTypes(), 287, 1, [](const std::string& name) {
        std::string key;
        // A capital starts a new word, except at position 0, where it would give a leading
        // underscore. "PutInEgress" becomes "put_in_egress".
        for (std::size_t i = 0; i < name.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (std::isupper(c) && i > 0) key += '_';
            key += static_cast<char>(std::tolower(c));
        }
        return key;
    });
    // Member 0 has no key here, which is why the check above starts at 1. The text "unknown" still
    // converts to 0, through the fallback.
    EXPECT_EQ(Extensions::PoiTypes().count("unknown"), 0u);
}
