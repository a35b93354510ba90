/*
 * Turns map text and coordinates into the forms the factories work with: kind names into enum
 * members, vectors between two and three axes and between single and double precision, degrees
 * into tile units and back, numbers into text. For kinds, the key arrays pass through buildTable
 * into one shared Tables object; the map getters expose its tables, and the ConvertTo functions
 * search them with a fallback of their own per kind. The other functions keep no state, so they
 * can be called in any order.
 */
#include "map/helpers/Extensions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/math/Mathf.h"
#include "map/helpers/SingleRounding.h"

namespace Kartovel::Helpers {
namespace {
constexpr double kPi = std::numbers::pi;

// The i-th key of each table names member i (the POI keys start at member 1: Unknown has no key).
constexpr std::array<const char*, 286> kPoiTypeKeys = {
    "accountant",
    "adit",
    "administrative",
    "advertising_agency",
    "aerodrome",
    "airport",
    "alcohol",
    "alpine_hut",
    "ambulatory_care",
    "amusement_ride",
    "animal",
    "aquarium",
    "archaeological_site",
    "architect",
    "are_home",
    "artwork",
    "assisted_living",
    "association",
    "atm",
    "attraction",
    "aviary",
    "bakery",
    "bank",
    "bar",
    "battlefield",
    "bbq",
    "beach_resort",
    "beach",
    "beacon",
    "bed_and_breakfast",
    "bench",
    "bicycle_parking",
    "bicycle_rental",
    "bicycle_rental_station",
    "bicycle_repair_station",
    "bicycle",
    "bicycle_junction",
    "biergarten",
    "block",
    "boat_rental",
    "boat_storage",
    "bollard",
    "books",
    "brewery",
    "bus_station",
    "bus_stop",
    "butcher",
    "cafe",
    "camp_site",
    "car_repair",
    "car_sharing",
    "car",
    "caravan_site",
    "carousel",
    "carpenter",
    "cave_entrance",
    "chalet",
    "childcare",
    "childrens_centre",
    "cinema",
    "clinic",
    "closed",
    "clothes",
    "club",
    "college",
    "communications_tower",
    "community_centre",
    "company",
    "computer",
    "confectionery",
    "consulting",
    "convenience",
    "courthouse",
    "cross",
    "cycle_barrier",
    "dairy_kitchen",
    "dam",
    "day_care",
    "dentist",
    "department_store",
    "dive_centre",
    "doctors",
    "dog_park",
    "doityourself",
    "dressmaker",
    "drinking_water",
    "dry_cleaning",
    "dune",
    "educational_institution",
    "egress",
    "electrician",
    "electronics",
    "embassy",
    "emergency_phone",
    "employment_agency",
    "enclosure",
    "estate_agent",
    "fashion",
    "fast_food",
    "ferry_terminal",
    "financial",
    "fire_station",
    "firepit",
    "fishing",
    "fishing_area",
    "fitness_station",
    "fitness",
    "florist",
    "food_bank",
    "ford",
    "fort",
    "foundation",
    "fuel",
    "gardener",
    "gas",
    "gate",
    "generator",
    "geyser",
    "gift",
    "government",
    "greengrocer",
    "group_home",
    "guest_house",
    "hairdresser",
    "halt",
    "hanami",
    "handicraft",
    "hardware",
    "hazard",
    "healthcare",
    "helipad",
    "historical",
    "hospital",
    "hostel",
    "hot_spring",
    "hotel",
    "hunting",
    "hvac",
    "ice_cream",
    "information",
    "insurance",
    "it",
    "jewelry",
    "kindergarten",
    "landmark",
    "laundry",
    "lawyer",
    "level_crossing",
    "library",
    "life_ring",
    "lifeguard_tower",
    "lift_gate",
    "lighthouse",
    "lock",
    "mall",
    "marina",
    "mast",
    "maze",
    "memorial",
    "metal_construction",
    "midwife",
    "mineshaft",
    "mini_roundabout",
    "mobile_phone",
    "monument",
    "motel",
    "motorcycle",
    "motorway_junction",
    "museum",
    "music",
    "newspaper",
    "ngo",
    "notary",
    "nursing_home",
    "observatory",
    "offshore_platform",
    "optician",
    "outdoor",
    "outreach",
    "painter",
    "parking",
    "peak",
    "pet",
    "petroleum_well",
    "petting_zoo",
    "pharmacy",
    "phone",
    "photographer",
    "photographic_laboratory",
    "physician",
    "picnic_site",
    "picnic_table",
    "place_of_worship",
    "playground",
    "plumber",
    "police",
    "political_party",
    "post_box",
    "post_office",
    "pottery",
    "power_pole",
    "power_tower",
    "power_wind",
    "prison",
    "pub",
    "put_in_egress",
    "put_in",
    "pylon",
    "ranger_station",
    "rapid",
    "recreation_track",
    "recycling",
    "refugee_camp",
    "religion",
    "research",
    "residential_home",
    "resort",
    "restaurant",
    "rock",
    "roller_coaster",
    "saddle",
    "sawmill",
    "school",
    "scuba_diving",
    "shelter",
    "shoemaker",
    "shower",
    "sinkhole",
    "ski_rental",
    "ski_school",
    "ski",
    "slipway",
    "snow_cannon",
    "social_facility",
    "soup_kitchen",
    "sports_centre",
    "sports",
    "spring",
    "stadium",
    "station",
    "stone",
    "stonemason",
    "subway_entrance",
    "summer_camp",
    "summer_toboggan",
    "supermarket",
    "swimming_area",
    "tailor",
    "tax_advisor",
    "telecommunication",
    "telephone",
    "telescope",
    "theatre",
    "theme_park",
    "therapist",
    "toilets",
    "townhall",
    "toys",
    "trade",
    "traffic_signals",
    "trail_riding_station",
    "trailhead",
    "tram_stop",
    "travel_agent",
    "tree",
    "university",
    "veterinary",
    "viewpoint",
    "volcano",
    "walking_junction",
    "waste_basket",
    "waste_disposal",
    "water_park",
    "water_point",
    "water_slide",
    "water_tower",
    "water_well",
    "waterfall",
    "watering_place",
    "wilderness_hut",
    "wildlife_park",
    "windmill",
    "wine",
    "winery",
    "workshop",
    "zoo",
};
// A lookup compares the exact text, letter case included: "historic_place" is found,
// "Historic_Place" is not.
constexpr std::array<const char*, 21> kPlaceTypeKeys = {
    "unknown",           "borough",        "city",      "continent",
    "country",           "farm",           "hamlet",    "historic_place",
    "isolatedDwelling",  "locality",       "macrohood", "meteorologicalStation",
    "neighbourhood",     "populatedPlace", "province",  "quarter",
    "scientificStation", "state",          "suburb",    "town",
    "village",
};
// Spelled differently from the names ToString gives for the same members: number 2 is "city_Wall"
// here and "City_Wall" there. One list reads map data and the other builds names, so neither can
// stand in for the other.
constexpr std::array<const char*, 18> kBoundaryTypeKeys = {
    "unknown",       "aboriginal_Lands",
    "city_Wall",     "country",
    "county",        "dam",
    "disputed",      "fence",
    "indefinite",    "indeterminate",
    "lease_Limit",   "line_Of_Control",
    "macroregion",   "municipality",
    "overlay_Limit", "retaining_Wall",
    "snow_Fence",    "state",
};
// The order is that of the enum and not quite alphabetical: "park" is 49, "protected_land" 50 and
// "parking" 51. Sorting the list would quietly give kinds the wrong members.
constexpr std::array<const char*, 102> kLanduseKindKeys = {
    "unknown",
    "aerodrome",
    "allotments",
    "amusement_ride",
    "animal",
    "apron",
    "aquarium",
    "artwork",
    "attraction",
    "aviary",
    "battlefield",
    "beach",
    "breakwater",
    "bridge",
    "caravan_site",
    "carousel",
    "cemetery",
    "cinema",
    "college",
    "commercial",
    "common",
    "cutline",
    "dam",
    "dike",
    "dog_park",
    "enclosure",
    "farm",
    "farmland",
    "farmyard",
    "footway",
    "forest",
    "fort",
    "fuel",
    "garden",
    "generator",
    "glacier",
    "golf_course",
    "grass",
    "groyne",
    "hanami",
    "hospital",
    "\u0131ndustrial",
    "land",
    "library",
    "maze",
    "meadow",
    "military",
    "national_park",
    "nature_reserve",
    "park",
    "protected_land",
    "parking",
    "pedestrian",
    "petting_zoo",
    "picnic_site",
    "pier",
    "pitch",
    "place_of_worship",
    "plant",
    "playground",
    "prison",
    "protected_area",
    "quarry",
    "railway",
    "recreation_ground",
    "recreation_track",
    "residential",
    "resort",
    "retail",
    "rock",
    "roller_coaster",
    "runway",
    "rural",
    "school",
    "scree",
    "scrub",
    "sports_centre",
    "stadium",
    "stone",
    "substation",
    "summer_toboggan",
    "taxiway",
    "theatre",
    "theme_park",
    "tower",
    "trail_riding_station",
    "university",
    "urban_area",
    "urban",
    "village_green",
    "wastewater_plant",
    "water_park",
    "water_slide",
    "water_works",
    "wetland",
    "wilderness_hut",
    "wildlife_park",
    "winery",
    "winter_sports",
    "wood",
    "works",
    "zoo",
};
// "Rail" stands at position 9 and so becomes member 9. A new key belongs where its enum value
// says, not at the nearest free line.
constexpr std::array<const char*, 12> kRailwayTypeKeys = {
    "unknown",  "Construction", "Disused",   "Funicular", "Light_rail", "Miniature",
    "Monorail", "Narrow_gauge", "Preserved", "Rail",      "Subway",     "Tram",
};
constexpr std::array<const char*, 9> kWaterTypeKeys = {
    "unknown", "basin", "dock", "lake", "ocean", "playa", "riverbank", "swimming_Pool", "water",
};
constexpr std::array<const char*, 6> kEarthTypeKeys = {
    "unknown", "arete", "cliff", "earth", "ridge", "valley",
};
// "major_road" is entry 5 and becomes member 5, the value under which the road factory then looks
// for a style.
constexpr std::array<const char*, 11> kRoadTypeKeys = {
    "unknown",    "aerialway", "exit",  "ferry",     "highway", "major_road",
    "minor_road", "path",      "piste", "racetrack", "rail",
};
// Holds the same keys in the same order as the landuse list, but feeds a different enum, so a
// change to one does not carry over to the other.
constexpr std::array<const char*, 102> kBuildingTypeKeys = {
    "unknown",
    "aerodrome",
    "allotments",
    "amusement_ride",
    "animal",
    "apron",
    "aquarium",
    "artwork",
    "attraction",
    "aviary",
    "battlefield",
    "beach",
    "breakwater",
    "bridge",
    "caravan_site",
    "carousel",
    "cemetery",
    "cinema",
    "college",
    "commercial",
    "common",
    "cutline",
    "dam",
    "dike",
    "dog_park",
    "enclosure",
    "farm",
    "farmland",
    "farmyard",
    "footway",
    "forest",
    "fort",
    "fuel",
    "garden",
    "generator",
    "glacier",
    "golf_course",
    "grass",
    "groyne",
    "hanami",
    "hospital",
    "\u0131ndustrial",
    "land",
    "library",
    "maze",
    "meadow",
    "military",
    "national_park",
    "nature_reserve",
    "park",
    "protected_land",
    "parking",
    "pedestrian",
    "petting_zoo",
    "picnic_site",
    "pier",
    "pitch",
    "place_of_worship",
    "plant",
    "playground",
    "prison",
    "protected_area",
    "quarry",
    "railway",
    "recreation_ground",
    "recreation_track",
    "residential",
    "resort",
    "retail",
    "rock",
    "roller_coaster",
    "runway",
    "rural",
    "school",
    "scree",
    "scrub",
    "sports_centre",
    "stadium",
    "stone",
    "substation",
    "summer_toboggan",
    "taxiway",
    "theatre",
    "theme_park",
    "tower",
    "trail_riding_station",
    "university",
    "urban_area",
    "urban",
    "village_green",
    "wastewater_plant",
    "water_park",
    "water_slide",
    "water_works",
    "wetland",
    "wilderness_hut",
    "wildlife_park",
    "winery",
    "winter_sports",
    "wood",
    "works",
    "zoo",
};

// Gives key i the value firstValue + i. With firstValue 1, entry 0 becomes member 1; with 0,
// position and member are equal. N has to match the number of keys written: a spare slot would
// hold a null pointer, from which no string can be made.
template <typename E, std::size_t N>
std::unordered_map<std::string, E> buildTable(const std::array<const char*, N>& keys, int firstValue) {
    std::unordered_map<std::string, E> table;
    // Sized once up front, so the table does not rehash while it fills.
    table.reserve(N);
    // emplace leaves an existing key alone, so of two equal keys the first would win, while the
    // second would still use up its number.
    for (std::size_t i = 0; i < N; ++i)
        table.emplace(keys[i], static_cast<E>(firstValue + static_cast<int>(i)));
    return table;
}

// Text that is not a key, empty text included, gives the fallback. That differs from the key
// "unknown", which is found where a table has it and gives member 0.
template <typename E>
E lookup(const std::unordered_map<std::string, E>& table, const std::string& value, E fallback) {
    // find is used because the subscript operator would insert missing text, which a const table
    // does not allow.
    const auto it = table.find(value);
    return it != table.end() ? it->second : fallback;
}

// All tables are built together on first use, in this order, and never change afterwards.
struct Tables {
    // Starts at 1 because this list has no "unknown" key: "accountant" is member 1 and "zoo", the
    // last of 286, is member 286.
    std::unordered_map<std::string, Extensions::PoiType> poi =
        buildTable<Extensions::PoiType>(kPoiTypeKeys, 1);
    // Starts at 0, as do the tables below, because the first key is "unknown".
    std::unordered_map<std::string, Extensions::PlaceType> place =
        buildTable<Extensions::PlaceType>(kPlaceTypeKeys, 0);
    std::unordered_map<std::string, Extensions::BoundaryType> boundary =
        buildTable<Extensions::BoundaryType>(kBoundaryTypeKeys, 0);
    std::unordered_map<std::string, Extensions::LanduseKind> landuse =
        buildTable<Extensions::LanduseKind>(kLanduseKindKeys, 0);
    std::unordered_map<std::string, Extensions::RailwayType> railway =
        buildTable<Extensions::RailwayType>(kRailwayTypeKeys, 0);
    std::unordered_map<std::string, Extensions::WaterType> water =
        buildTable<Extensions::WaterType>(kWaterTypeKeys, 0);
    std::unordered_map<std::string, Extensions::EarthType> earth =
        buildTable<Extensions::EarthType>(kEarthTypeKeys, 0);
    std::unordered_map<std::string, Extensions::RoadType> road =
        buildTable<Extensions::RoadType>(kRoadTypeKeys, 0);
    std::unordered_map<std::string, Extensions::BuildingType> building =
        buildTable<Extensions::BuildingType>(kBuildingTypeKeys, 0);
};

const Tables& tables() {
    // The language lets one thread build a local static while others wait, so a first call from
    // several threads still gives one set of tables. The references handed out stay good until the
    // program shuts down.
    static const Tables t;
    return t;
}

// The sign is dropped before the conversion, so -2.7 and 2.7 give the same number.
int truncatedAbs(float v) {
    return Mathf::SaturatingInt(std::fabs(v));
}

// 1 << zoom as a wrapping 32-bit int.
double tileCount(int zoom) {
    // The shift is done unsigned and its count kept to 0 through 31, because shifting by 32 or
    // more is undefined. Zoom 16 gives 65536. The result is a plain power of two for zooms 0 to
    // 30; at 31 the top bit becomes the sign.
    return static_cast<double>(static_cast<std::int32_t>(1u << (static_cast<unsigned>(zoom) & 31u)));
}
}  // namespace

// Each axis is made whole before the sum, so fractions of the two axes never add up to an extra
// step.
int Extensions::ManhattanTo(Vector2 v, Vector2 t) {
    return truncatedAbs(v.x - t.x) + truncatedAbs(v.y - t.y);
}

// Stays in double throughout, so large distances need no int. Differences of 1.6 and 1.6 give 1 +
// 1 = 2, not 3.
double Extensions::ManhattanTo(Vector2d v, Vector2d t) {
    return std::trunc(std::fabs(v.x - t.x)) + std::trunc(std::fabs(v.y - t.y));
}

// Looks down on the ground plane: z becomes the second axis and the height is dropped. Going back
// through ToVector3xz therefore gives height 0, not the old one.
Vector2 Extensions::ToVector2xz(Vector3 v) {
    return {v.x, v.z};
}
Vector3 Extensions::ToVector3xz(Vector2 v) {
    return {v.x, 0.0f, v.y};
}
Extensions::Vector2d Extensions::ToVector2xz(Vector3d v) {
    return {v.x, v.z};
}
Extensions::Vector3d Extensions::ToVector3xz(Vector2d v) {
    return {v.x, 0.0, v.y};
}
// Takes z and not y as the second axis, like ToVector2xz, though the name does not say so.
Vector2 Extensions::ToVector2(Vector3d v) {
    return {ToSingle(v.x), ToSingle(v.z)};
}
// Here the second axis is already y. ToSingle does the narrowing, which braces would refuse to do
// from a double by themselves.
Vector2 Extensions::ToVector2(Vector2d v) {
    return {ToSingle(v.x), ToSingle(v.y)};
}
// Loses nothing, since every float has an exact double.
Extensions::Vector2d Extensions::ToVector2d(Vector2 v) {
    return {v.x, v.y};
}
// The second axis becomes z, which lays the point on the ground at height 0.
Vector3 Extensions::ToVector3(Vector2d v) {
    return {ToSingle(v.x), 0.0f, ToSingle(v.y)};
}

// Takes longitude in x and latitude in y, in degrees, and returns a Web Mercator tile position.
// The whole part is the tile and the fraction the place inside it, with y growing southward. At
// zoom 1, (0, 0) gives (1, 1), the corner where the four tiles meet. Nothing is clamped: longitude
// 180 gives x = n, one past the last tile, and latitudes beyond about 85.05 leave the range 0 to
// n.
Vector2 Extensions::LatLonToTile(Vector2 v, int zoom) {
    const double n = tileCount(zoom);
    // The work is done in double and rounded once at the end. The float result still limits
    // precision: at zoom 16 an x near 40000 moves in steps of 1/256 of a tile.
    const double lon = v.x;
    const double phi = static_cast<double>(v.y) * kPi / 180.0;
    const double x = n * (lon + 180.0) / 360.0;
    // The logarithm is the Mercator stretch of the latitude. It is 0 at the equator, which puts y
    // at n / 2, and pi at the top edge, which puts y at 0.
    const double y = n * (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / kPi) / 2.0;
    return {ToSingle(x), ToSingle(y)};
}

// Undoes LatLonToTile, again with longitude in x. A whole tile position gives the tile's
// north-west corner: (1, 1) at zoom 1 comes back as (0, 0). The count comes from pow here and
// agrees with tileCount for zooms 0 to 30.
Vector2 Extensions::TileToLatLon(Vector2 v, int zoom) {
    const double n = std::pow(2.0, zoom);
    const double lon = v.x / n * 360.0 - 180.0;
    // atan(sinh()) reverses the Mercator stretch, and the factor, 180 / pi, turns radians into
    // degrees.
    const double lat = std::atan(std::sinh(kPi - v.y * 2.0 * kPi / n)) * 57.29577951308232;
    return {ToSingle(lon), ToSingle(lat)};
}

// Replaces {0}, {1} and so on by the arguments in one pass from left to right. Inserted text goes
// straight to the output and is not searched again, so an argument that contains "{1}" appears as
// it is. With the argument "7", "{{{0}}}" becomes "{7}".
std::string Extensions::FormatTexts(std::string_view s, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // Doubled braces are handled first, or the opening "{{" of an escaped brace would be tried
        // as a placeholder. The length test keeps a brace at the very end from reading past the
        // text.
        if ((c == '{' || c == '}') && i + 1 < s.size() && s[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            // The limit stops a long run of digits from overflowing the index: reading ends once
            // it reaches 100000, after at most one digit more than that needs.
            while (j < s.size() && s[j] >= '0' && s[j] <= '9' && index < 100000) {
                index = index * 10 + static_cast<std::size_t>(s[j] - '0');
                digits = true;
                ++j;
            }
            // Only plain digits between braces count. "{}", "{0:F1}" and an index without an
            // argument, such as "{2}" with two arguments, fail here and stay in the text
            // unchanged.
            if (digits && j < s.size() && s[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        // Moves on by one character even after a failed placeholder, so a real one further in is
        // still found: "{x{0}" keeps "{x" and then inserts the argument.
        out += c;
        ++i;
    }
    return out;
}

// Writes the shortest text that reads back as the same double, with a point whatever the locale.
// The shorter of the plain and exponent forms wins, so 1.0 gives "1" and 100000 gives "1e+05".
std::string Extensions::Text(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr. The shortest form of a
    // double fits well within the 64 characters.
    return std::string(buf, r.ptr);
}

// Kept apart from Text because widening a float first would show its rounding: 0.1f gives "0.1"
// here, but "0.10000000149011612" through Text.
std::string Extensions::TextSingle(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Returns the shared table itself, not a copy. The first call to a getter, whichever it is, builds
// all the tables.
const std::unordered_map<std::string, Extensions::PoiType>& Extensions::PoiTypes() {
    return tables().poi;
}
const std::unordered_map<std::string, Extensions::PlaceType>& Extensions::PlaceTypes() {
    return tables().place;
}
const std::unordered_map<std::string, Extensions::BoundaryType>& Extensions::BoundaryTypes() {
    return tables().boundary;
}
const std::unordered_map<std::string, Extensions::LanduseKind>& Extensions::LanduseKinds() {
    return tables().landuse;
}
const std::unordered_map<std::string, Extensions::RailwayType>& Extensions::RailwayTypes() {
    return tables().railway;
}
const std::unordered_map<std::string, Extensions::WaterType>& Extensions::WaterTypes() {
    return tables().water;
}
const std::unordered_map<std::string, Extensions::EarthType>& Extensions::EarthTypes() {
    return tables().earth;
}
const std::unordered_map<std::string, Extensions::RoadType>& Extensions::RoadTypes() {
    return tables().road;
}
const std::unordered_map<std::string, Extensions::BuildingType>& Extensions::BuildingTypes() {
    return tables().building;
}

Extensions::BuildingType Extensions::ConvertToBuildingType(const std::string& value) {
    return lookup(BuildingTypes(), value, BuildingType::Unknown);
}
// An unlisted landuse counts as Park, so it shares that kind's style; a building in the same
// position becomes Unknown.
Extensions::LanduseKind Extensions::ConvertToLanduseType(const std::string& value) {
    return lookup(LanduseKinds(), value, LanduseKind::Park);
}
Extensions::RailwayType Extensions::ConvertToRailwayType(const std::string& value) {
    return lookup(RailwayTypes(), value, RailwayType::Rail);
}
// The fallback decides what is drawn: a road kind missing from the table takes the style and the
// merged object of Path.
Extensions::RoadType Extensions::ConvertToRoadType(const std::string& value) {
    return lookup(RoadTypes(), value, RoadType::Path);
}
// "lake" gives member 3 and "unknown" member 0, while text that is not listed gives Water.
Extensions::WaterType Extensions::ConvertToWaterType(const std::string& value) {
    return lookup(WaterTypes(), value, WaterType::Water);
}
Extensions::BoundaryType Extensions::ConvertToBoundaryType(const std::string& value) {
    return lookup(BoundaryTypes(), value, BoundaryType::Unknown);
}
Extensions::EarthType Extensions::ConvertToEarthType(const std::string& value) {
    return lookup(EarthTypes(), value, EarthType::Earth);
}
// Unlisted text becomes Unknown, and the places factory then draws it only if the style asset has
// an entry for Unknown.
Extensions::PlaceType Extensions::ConvertToPlaceType(const std::string& value) {
    return lookup(PlaceTypes(), value, PlaceType::Unknown);
}
// With no "unknown" key in this table, Unknown comes out only as the fallback.
Extensions::PoiType Extensions::ConvertToPoiType(const std::string& value) {
    return lookup(PoiTypes(), value, PoiType::Unknown);
}
}  // namespace Kartovel::Helpers
