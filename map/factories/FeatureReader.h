#pragma once
// Reading tile features for the factories: positions into the tile frame, the rings of area features,
// and the feature properties every factory copies onto its components.
//
// A position is [longitude, latitude]. Both are rounded to single precision, converted to mercator
// metres and made relative to the tile centre (Rect.Min plus half of Rect.Size, in double); mercator
// north becomes z. Line factories take single-precision points (x, 0, z); area factories take the
// double-precision (x, y) the triangulation wants.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/platform/JsonValue.h"
#include "engine/platform/Triangulation.h"
#include "map/helpers/Vector2d.h"

namespace Kartovel::Models::Factories {
class FeatureReader {
  public:
    using Vector2d = Helpers::VectorD::Vector2d;
    using Ring = std::vector<Triangulation::Point>;

    // One position, tile-local mercator metres (x east, y north).
    static Vector2d TileLocal(const JsonValue& position, Vector2d tileCentre);
    // A position on the globe: a finite longitude within +-180 and latitude within +-90 (a missing value
    // reads as 0). Anything else (the lenient reader takes NaN and Infinity) would put NaN in a mesh.
    static bool IsPosition(const JsonValue& position);
    // The points of a line (an array of positions) as (x, 0, z), appended to `out`; positions off the
    // globe are left out.
    static void ReadLine(const JsonValue& positions, Vector2d tileCentre, std::vector<Vector3>& out);

    // A closed ring (the last position repeats the first and is dropped) into `out`, replacing its
    // content. False when the ring has fewer than 4 positions, is no list or holds a position off the
    // globe: it is skipped. Points are
    // passed on as they come: duplicates, collinear points and crossings are the triangulation's affair.
    static bool ReadRing(const JsonValue& ring, Vector2d tileCentre, Ring& out);

    // The rings the water and earth layers fill: every ring of a Polygon (holes too, so islands are
    // covered) and the outer ring of every polygon of a MultiPolygon.
    static std::vector<JsonValue> WaterRings(const JsonValue& geometry);
    // The rings the landuse layer fills: the outer ring of a Polygon, the outer ring of each polygon of
    // a MultiPolygon; holes are never read. A Polygon whose first element is not a list gives none.
    static std::vector<JsonValue> OutlineRings(const JsonValue& geometry);

    // The geometry "type" text of a feature.
    static std::string_view GeometryType(const JsonValue& feature);
    // The start-step queries: a Polygon or MultiPolygon; a LineString or MultiLineString.
    static bool IsArea(const JsonValue& feature);
    static bool IsLine(const JsonValue& feature);
    // The JSON text of properties "id" ("null" when missing).
    static std::string IdText(const JsonValue& feature);
    // A property read as a number, rounded to single precision and truncated toward zero (0 when it is
    // missing or not finite; held to the int range).
    static int SortKey(const JsonValue& feature, std::string_view property = "sort_rank");
    // The properties "name" text, when the member is there.
    static std::optional<std::string> Name(const JsonValue& feature);
    // The properties "kind" text ("" when missing).
    static std::string Kind(const JsonValue& feature);
};
}  // namespace Kartovel::Models::Factories
