#include "map/factories/PolygonFill.h"

#include "map/helpers/SingleRounding.h"

namespace Kartovel::Models::Factories {

using Helpers::ToSingle;

void PolygonFill::Append(const FeatureReader::Ring& ring, Helpers::MeshData& data, bool withUV) {
    const std::vector<int> triangles = Triangulation::Triangulate(ring);
    const int base = static_cast<int>(data.Vertices.size());
    const int n = static_cast<int>(ring.size());

    for (const auto& p : ring) data.Vertices.emplace_back(ToSingle(p.x), 0.0f, ToSingle(p.y));
    if (withUV) {
        for (const auto& p : ring) data.UV.emplace_back(ToSingle(p.x), ToSingle(p.y));
    }

    // The triangulation runs counter-clockwise in (x, y); the second corner first turns the faces up
    // once y becomes z.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // never outside the block
        data.Indices.insert(data.Indices.end(), {base + b, base + a, base + c});
    }
}

}  // namespace Kartovel::Models::Factories
