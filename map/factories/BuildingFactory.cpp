#include "map/factories/BuildingFactory.h"

#include <cmath>
#include <optional>

#include "engine/core/Random.h"
#include "map/helpers/SingleRounding.h"

namespace Kartovel::Models::Factories {

using Helpers::MeshData;
using Helpers::ToSingle;

namespace {
// Twice the signed area in x/z; positive when the corners run counter-clockwise seen from above.
double twiceArea(const std::vector<Vector3>& corners) {
    // p starts on the last corner, so the closing edge is counted too. The square (0,0), (1,0),
    // (1,1), (0,1) in x/z sums to 2. An empty list never enters the loop and gives 0.
    double a = 0;
    for (size_t p = corners.size() - 1, q = 0; q < corners.size(); p = q++)
        a += static_cast<double>(corners[p].x) * corners[q].z -
             static_cast<double>(corners[q].x) * corners[p].z;
    return a;
}

// A style's whole-number height: from min up to, not including, max; min itself when they are equal.
// Bounds the wrong way round keep that rule, counting down: from min down to, not including, max.
int wholeHeight(int min, int max) {
    if (min == max) return min;
    if (min < max) return Random::Range(min, max - 1);
    return Random::Range(max + 1, min);
}

// A height that the lenient reader took as NaN or Infinity, or one beyond single precision, counts as
// missing: it would put a non-finite vertex in the mesh.
std::optional<float> heightProperty(const JsonValue& properties, const char* name) {
    if (!properties.has(name)) return std::nullopt;
    const float h = ToSingle(properties[name].asDouble());
    if (!std::isfinite(h)) return std::nullopt;
    return h;
}
}  // namespace

float BuildingFactory::GetHeights(const JsonValue& feature, float min, float max) const {
    if (!DefaultStyle().IsVolumetric) return 0;
    const JsonValue properties = feature["properties"];
    if (const auto height = heightProperty(properties, "height")) return *height;
    // Bounds the wrong way round draw uniformly between them all the same (Random::Range).
    return Random::Range(min, max);
}

float BuildingFactory::GetMinHeight(const JsonValue& feature) const {
    const JsonValue properties = feature["properties"];
    if (!DefaultStyle().IsVolumetric) return 0;
    return heightProperty(properties, "min_height").value_or(0.0f);
}

float BuildingFactory::MaybeTall(float roof, float max) {
    // A roof already above the style's maximum is kept and uses no draw. Any other roof, given or
    // drawn, has one chance in 25 (0 to 24 inclusive) of being replaced by a height between 18 and
    // 38.
    if (roof > max) return roof;
    if (Random::Range(0, 24) == 0) return Random::Range(18.0f, 38.0f);
    return roof;
}

BuildingFactory::Heights BuildingFactory::MergedHeights(const JsonValue& feature,
                                                        const BuildingSettings& style) {
    const float max = static_cast<float>(style.MaximumBuildingHeight);
    Heights h;
    h.roof = GetHeights(feature, static_cast<float>(style.MinimumBuildingHeight), max);
    h.base = GetMinHeight(feature);
    h.roof = MaybeTall(h.roof, max);
    return h;
}

BuildingFactory::Heights BuildingFactory::PerFeatureHeights(const JsonValue& feature,
                                                            const BuildingSettings& style) {
    Heights h;
    if (!style.IsVolumetric) return h;
    const JsonValue properties = feature["properties"];
    const auto height = heightProperty(properties, "height");
    h.roof = height
                 ? *height
                 : static_cast<float>(wholeHeight(style.MinimumBuildingHeight, style.MaximumBuildingHeight));
    h.roof = MaybeTall(h.roof, static_cast<float>(style.MaximumBuildingHeight));
    h.base = GetMinHeight(feature);
    return h;
}

size_t BuildingFactory::VertexCount(size_t corners, const BuildingSettings& style) const {
    if (corners < 3) return 0;
    // One roof vertex per corner plus four for each wall, as walls share no vertices: a rectangle
    // needs 4 + 4 * 4 = 20. This has to stay in step with what CreateMesh appends.
    return style.IsVolumetric ? 5 * corners : corners;
}

int BuildingFactory::CreateRoofClass(const std::vector<Vector3>& corners, float height,
                                     MeshData& data) const {
    return RoofByEarClipping(corners, height, data);
}

int BuildingFactory::CreateRoofTriangulation(const std::vector<Vector3>& corners, float height,
                                             MeshData& data) const {
    return RoofByTriangulation(corners, height, data);
}

void BuildingFactory::CreateMesh(const std::vector<Vector3>& corners, float minHeight, float height,
                                 const BuildingSettings& typeSettings, MeshData& data, Vector2 bbMin,
                                 Vector2 /*bbSize*/) {
    const size_t n = corners.size();
    if (n < 3) return;
    // The roof goes in first because the walls read their top corners back from it; r is the index
    // of the roof's first vertex in data, which may already hold other buildings.
    const int r = AppendRoof(corners, height, data);
    AppendRoofUVs(corners, bbMin, data);
    if (!typeSettings.IsVolumetric) return;

    const bool counterClockwise = twiceArea(corners) > 0;
    auto wall = [&](int a, int b, bool closing) {
        // Copied by value, since the insert below can reallocate Vertices and would leave
        // references dangling.
        const Vector3 A = data.Vertices[static_cast<size_t>(a)];
        const Vector3 B = data.Vertices[static_cast<size_t>(b)];
        const int w = static_cast<int>(data.Vertices.size());
        data.Vertices.insert(data.Vertices.end(),
                             {A, B, Vector3(A.x, minHeight, A.z), Vector3(B.x, minHeight, B.z)});
        // The wall's length serves as its u range, so the texture keeps one scale along long and
        // short walls; v runs from 0 at the roof edge to height at the bottom.
        const float L = Vector3::Distance(A, B);
        data.UV.insert(data.UV.end(), {Vector2(0, 0), Vector2(L, 0), Vector2(0, height), Vector2(L, height)});
        // The closing edge runs from corner 0 back to corner n-1, against the ring, so it takes the
        // mirrored pattern; a counter-clockwise ring mirrors both.
        if (closing != counterClockwise)
            data.Indices.insert(data.Indices.end(), {w, w + 1, w + 2, w + 1, w + 3, w + 2});
        else
            data.Indices.insert(data.Indices.end(), {w, w + 2, w + 1, w + 1, w + 2, w + 3});
    };
    // Covers the n - 1 edges between neighbouring corners, and the call after it closes the ring.
    // With four corners the walls are 0-1, 1-2, 2-3 and then 0-3.
    for (size_t i = 0; i + 1 < n; ++i) wall(r + static_cast<int>(i), r + static_cast<int>(i) + 1, false);
    wall(r, r + static_cast<int>(n) - 1, true);
}

void BuildingFactory::AppendBuilding(const std::vector<Vector3>& corners, Heights heights,
                                     const BuildingSettings& style, MeshData& data, Vector2 bbMin,
                                     Vector2 bbSize) {
    // CreateMesh takes the base before the roof; both are plain floats, so a swap would compile
    // unnoticed.
    CreateMesh(corners, heights.base, heights.roof, style, data, bbMin, bbSize);
}

}  // namespace Kartovel::Models::Factories
