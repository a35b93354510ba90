#pragma once
// Ear clipping of one simple polygon lying in the ground (x/z) plane; y is ignored. Roofs use it.
// The returned triangles run clockwise seen from above (x to the right, z up), so they face up.
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector.h"

namespace Kartovel::Helpers {
class Triangulator {
  public:
    // Shares the caller's list: later changes to it show through.
    explicit Triangulator(std::shared_ptr<std::vector<Vector3>> points);
    // Copies the points.
    explicit Triangulator(std::span<const Vector3> points);

    // Indices into the point list, three per triangle. Consecutive points equal in x/z count once.
    // A polygon the walk cannot finish (collinear, self-crossing) gives the triangles found until
    // then, turned to face up like a whole result.
    std::vector<int> Triangulate() const;
    // The same triangles for `points`, each index plus `offset`, appended to `out`: no copy of the
    // points and no list of its own (roofs go straight into their mesh buffer).
    static void Triangulate(std::span<const Vector3> points, std::vector<int>& out, int offset = 0);
    // Signed area in x/z; positive when the points run counter-clockwise (x to the right, z up).
    float Area() const;
    // Whether the corner u-v-w of the current polygon V (its first n entries) is an ear.
    bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
    // Whether P lies in triangle ABC in x/z; edges and corners count as inside.
    static bool InsideTriangle(Vector3 A, Vector3 B, Vector3 C, Vector3 P);

  private:
    std::shared_ptr<std::vector<Vector3>> m_points;
};
}  // namespace Kartovel::Helpers
