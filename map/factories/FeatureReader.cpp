/*
 * Reads features without keeping any state: WaterRings or OutlineRings picks the rings of an area,
 * and ReadRing or ReadLine turns positions into tile-local points. Both check each position they
 * convert with IsPosition first, since TileLocal itself tests nothing.
 */
#include "map/factories/FeatureReader.h"

#include <cmath>
#include <limits>

#include "map/helpers/GM.h"
#include "map/helpers/SingleRounding.h"

namespace Kartovel::Models::Factories {

using Helpers::GM;
using Helpers::SingleRound;
using Helpers::ToSingle;

FeatureReader::Vector2d FeatureReader::TileLocal(const JsonValue& position, Vector2d tileCentre) {
    const double lat = SingleRound(position[1].asDouble());
    const double lon = SingleRound(position[0].asDouble());
    // The centre is subtracted in double, before callers round to single precision. At 10 million
    // metres a float moves in steps of 1 m, so rounding first would snap corners to whole metres.
    return GM::LatLonToMeters(lat, lon) - tileCentre;
}

bool FeatureReader::IsPosition(const JsonValue& position) {
    const double lon = position[0].asDouble(), lat = position[1].asDouble();
    // Comparisons with NaN are false, so NaN fails here without a test of its own.
    return std::abs(lon) <= 180.0 && std::abs(lat) <= 90.0;
}

void FeatureReader::ReadLine(const JsonValue& positions, Vector2d tileCentre, std::vector<Vector3>& out) {
    for (const JsonValue p : positions) {
        // Leaving a point out joins its neighbours: A, a bad position and C give a line straight
        // from A to C.
        if (!IsPosition(p)) continue;
        const Vector2d d = TileLocal(p, tileCentre);
        out.emplace_back(ToSingle(d.x), 0.0f, ToSingle(d.y));
    }
}

bool FeatureReader::ReadRing(const JsonValue& ring, Vector2d tileCentre, Ring& out) {
    out.clear();
    // Four positions are the least for a triangle, three corners and the repeated first. The test
    // also keeps count() - 1 from wrapping around.
    if (!ring.isArray() || ring.count() < 4) return false;
    const size_t n = ring.count() - 1;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!IsPosition(ring[i])) {
            // Empties the ring so that a failed read leaves no half-filled outline behind.
            out.clear();
            return false;
        }
        const Vector2d d = TileLocal(ring[i], tileCentre);
        out.push_back({d.x, d.y});
    }
    return true;
}

std::vector<JsonValue> FeatureReader::WaterRings(const JsonValue& geometry) {
    std::vector<JsonValue> rings;
    for (const JsonValue element : geometry["coordinates"]) {
        // A polygon (list of rings) has lists two levels down; a ring has numbers there.
        if (element[0][0].isArray())
            rings.push_back(element[0]);
        else
            rings.push_back(element);
    }
    return rings;
}

std::vector<JsonValue> FeatureReader::OutlineRings(const JsonValue& geometry) {
    std::vector<JsonValue> rings;
    const JsonValue coordinates = geometry["coordinates"];
    // Any other type is read as a Polygon, whose first element is the outer ring.
    if (geometry["type"].asStringView() == "MultiPolygon") {
        for (const JsonValue polygon : coordinates)
            if (polygon[0].isArray()) rings.push_back(polygon[0]);
        return rings;
    }
    if (coordinates[0].isArray()) rings.push_back(coordinates[0]);
    return rings;
}

std::string_view FeatureReader::GeometryType(const JsonValue& feature) {
    return feature["geometry"]["type"].asStringView();
}

bool FeatureReader::IsArea(const JsonValue& feature) {
    const std::string_view type = GeometryType(feature);
    return type == "Polygon" || type == "MultiPolygon";
}

bool FeatureReader::IsLine(const JsonValue& feature) {
    const std::string_view type = GeometryType(feature);
    return type == "LineString" || type == "MultiLineString";
}

// Features without an id all share the text "null", so a caller using this as a key has to test
// for the member first.
std::string FeatureReader::IdText(const JsonValue& feature) {
    return feature["properties"]["id"].jsonText();
}

int FeatureReader::SortKey(const JsonValue& feature, std::string_view property) {
    const float v = ToSingle(feature["properties"][property].asDouble());
    // Must precede the range tests: NaN would pass both and reach the cast, which is undefined for
    // values an int cannot hold. 2.9 gives 2, -2.9 gives -2, and 3e9 gives the largest int.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

std::optional<std::string> FeatureReader::Name(const JsonValue& feature) {
    const JsonValue properties = feature["properties"];
    // A missing name is told apart from an empty one, so callers can leave their field untouched.
    if (!properties.has("name")) return std::nullopt;
    return properties["name"].asString();
}

std::string FeatureReader::Kind(const JsonValue& feature) {
    return feature["properties"]["kind"].asString();
}

}  // namespace Kartovel::Models::Factories
