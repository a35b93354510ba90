#pragma once
// Vector helpers of the map (the ground is the x/z plane, y up: mercator east maps to x, north to z)
// and the kind tables that turn a feature's kind text into its layer's enumeration.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "map/helpers/BoundaryType.h"
#include "map/helpers/BuildingType.h"
#include "map/helpers/EarthType.h"
#include "map/helpers/LanduseKind.h"
#include "map/helpers/PlaceType.h"
#include "map/helpers/PoiType.h"
#include "map/helpers/RailwayType.h"
#include "map/helpers/RoadType.h"
#include "map/helpers/Vector2d.h"
#include "map/helpers/Vector3d.h"
#include "map/helpers/WaterType.h"

namespace Kartovel::Helpers {
class Extensions {
  public:
    using Vector2d = VectorD::Vector2d;
    using Vector3d = VectorD::Vector3d;
    using BuildingType = Models::Enums::BuildingType;
    using LanduseKind = Models::Enums::LanduseKind;
    using RailwayType = Models::Enums::RailwayType;
    using RoadType = Models::Enums::RoadType;
    using WaterType = Models::Enums::WaterType;
    using BoundaryType = Models::Enums::BoundaryType;
    using EarthType = Models::Enums::EarthType;
    using PlaceType = Models::Enums::PlaceType;
    using PoiType = ::Assets::Kartovel::Models::Enums::PoiType;

    // Each axis is truncated to a whole number before the sum.
    static int ManhattanTo(Vector2 v, Vector2 t);
    static double ManhattanTo(Vector2d v, Vector2d t);

    static Vector2 ToVector2xz(Vector3 v);
    static Vector3 ToVector3xz(Vector2 v);
    static Vector2d ToVector2xz(Vector3d v);
    static Vector3d ToVector3xz(Vector2d v);
    // (x, z), rounded to single precision.
    static Vector2 ToVector2(Vector3d v);
    static Vector2 ToVector2(Vector2d v);
    static Vector2d ToVector2d(Vector2 v);
    // (x, 0, y), rounded to single precision: mercator east becomes x, north becomes z.
    static Vector3 ToVector3(Vector2d v);

    // Fractional tile position of v = (lon, lat), not floored.
    static Vector2 LatLonToTile(Vector2 v, int zoom);
    // (lon, lat) of a fractional tile position.
    static Vector2 TileToLatLon(Vector2 v, int zoom);

    // Composite formatting: "{0}", "{1}", ... take the arguments' texts; "{{" and "}}" give braces.
    // A placeholder without its argument, or one that is malformed, is kept as written.
    template <typename... Args>
    static std::string Format(std::string_view s, const Args&... args) {
        return FormatTexts(s, {Text(args)...});
    }
    static std::string FormatTexts(std::string_view s, const std::vector<std::string>& args);

    // Kind tables: keys are compared exactly (case-sensitive, no trimming).
    static const std::unordered_map<std::string, PoiType>& PoiTypes();
    static const std::unordered_map<std::string, PlaceType>& PlaceTypes();
    static const std::unordered_map<std::string, BoundaryType>& BoundaryTypes();
    static const std::unordered_map<std::string, LanduseKind>& LanduseKinds();
    static const std::unordered_map<std::string, RailwayType>& RailwayTypes();
    static const std::unordered_map<std::string, WaterType>& WaterTypes();
    static const std::unordered_map<std::string, EarthType>& EarthTypes();
    static const std::unordered_map<std::string, RoadType>& RoadTypes();
    static const std::unordered_map<std::string, BuildingType>& BuildingTypes();

    // A text that is no key (the empty text included) gives the layer's fallback.
    static BuildingType ConvertToBuildingType(const std::string& value);  // Unknown
    static LanduseKind ConvertToLanduseType(const std::string& value);    // Park
    static RailwayType ConvertToRailwayType(const std::string& value);    // Rail
    static RoadType ConvertToRoadType(const std::string& value);          // Path
    static WaterType ConvertToWaterType(const std::string& value);        // Water
    static BoundaryType ConvertToBoundaryType(const std::string& value);  // Unknown
    static EarthType ConvertToEarthType(const std::string& value);        // Earth
    static PlaceType ConvertToPlaceType(const std::string& value);        // Unknown
    static PoiType ConvertToPoiType(const std::string& value);            // Unknown

  private:
    static std::string Text(const std::string& v) { return v; }
    static std::string Text(std::string_view v) { return std::string(v); }
    static std::string Text(const char* v) { return v ? std::string(v) : std::string(); }
    static std::string Text(bool v) { return v ? "True" : "False"; }
    static std::string Text(char v) { return std::string(1, v); }
    static std::string Text(double v);
    template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) static std::string
        Text(T v) {
        return std::to_string(v);
    }
    template <typename T>
    requires std::same_as<T, float>
    static std::string Text(T v) { return TextSingle(v); }
    static std::string TextSingle(float v);
};
}  // namespace Kartovel::Helpers
