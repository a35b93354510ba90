/*
 * Builds a flat ribbon along a line of points. Append first pushes a left and right vertex for
 * each point, offset along GetNormal, and then joins neighbouring pairs into quads, starting at
 * the vertex count it found on entry.
 */
#include "map/factories/LineStrip.h"

namespace Kartovel::Models::Factories {

Vector3 LineStrip::GetNormal(Vector3 p1, Vector3 newPos, Vector3 p2) {
    Vector3 c;
    if (newPos == p1 || newPos == p2) {
        c = (p2 - p1).normalized();
    } else {
        // Adding newPos to both cancels out in a - b, which leaves the sum of the unit directions
        // into and out of the joint. Going straight along +x gives c = (1, 0, 0) and the result
        // +z, the left side.
        const Vector3 a = (p2 - newPos).normalized() + newPos;
        const Vector3 b = (p1 - newPos).normalized() + newPos;
        c = (a - b).normalized();
        // The line doubles back on itself here.
        if (c == Vector3::zero()) c = (p2 - p1).normalized();
    }
    return Vector3(-c.z, 0, c.x);
}

void LineStrip::Append(const std::vector<Vector3>& points, float width, Helpers::MeshData& data,
                       bool withUV) {
    if (points.size() < 2) return;
    auto& v = data.Vertices;
    const size_t start = v.size();

    float run = 0;
    for (size_t n = 1; n < points.size(); ++n) {
        const Vector3 p1 = points[n - 1];
        const Vector3 p2 = points[n];
        // At the last point p3 repeats p2, which sends GetNormal to its end case.
        const Vector3 p3 = n + 1 < points.size() ? points[n + 1] : p2;
        if (n == 1) {
            const Vector3 n0 = GetNormal(p1, p1, p2);
            v.push_back(p1 + n0 * width);
            v.push_back(p1 - n0 * width);
            if (withUV) {
                data.UV.emplace_back(0.0f, 0.0f);
                data.UV.emplace_back(1.0f, 0.0f);
            }
        }
        run += Vector3::Distance(p1, p2);
        const Vector3 normal = GetNormal(p1, p2, p3);
        v.push_back(p2 + normal * width);
        v.push_back(p2 - normal * width);
        if (withUV) {
            data.UV.emplace_back(0.0f, run);
            data.UV.emplace_back(1.0f, run);
        }
    }

    auto& idx = data.Indices;
    // Two points give four vertices and one quad; the final pair starts none.
    for (size_t j = start; j + 3 < v.size(); j += 2) {
        const Vector3 a = v[j + 1] - v[j];
        const Vector3 b = v[j + 2] - v[j + 1];
        // The sign picks the winding. Along +x with width 1, a is (0, 0, -2) and b is (1, 0, 2),
        // so crossY is -2 and the first order is used.
        const float crossY = a.z * b.x - a.x * b.z;
        const int i = static_cast<int>(j);
        if (crossY < 0)
            idx.insert(idx.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
        else
            idx.insert(idx.end(), {i + 1, i + 2, i, i + 3, i + 2, i + 1});
    }
}

}  // namespace Kartovel::Models::Factories
