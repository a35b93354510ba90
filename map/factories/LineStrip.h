#pragma once
// Flat strips along lines in the ground plane: roads and boundaries.
//
// Each point of a line gets a pair of vertices, first the point plus W times its offset direction (the
// left edge seen from above in the direction of travel), then the point minus it; the quads between
// consecutive pairs face up. A strip never joins another one: its quads start at the buffer's vertex
// count on entry. Bends are not mitred, so a strip is narrower at bends. Lines of fewer than two
// points add nothing.
//
// Road strips carry UVs: u 0 on the left edge and 1 on the right, v the length run along the line.
// Boundary strips carry none.
#include <vector>

#include "engine/math/Vector.h"
#include "map/helpers/MeshData.h"

namespace Kartovel::Models::Factories {
class LineStrip {
  public:
    // Vertices a line of `points` points adds.
    static size_t VertexCount(size_t points) { return points < 2 ? 0 : 2 * points; }

    // Appends one strip of half-width `width` to `data`.
    static void Append(const std::vector<Vector3>& points, float width, Helpers::MeshData& data, bool withUV);

    // The unit offset direction at newPos between p1 (before) and p2 (after): a quarter turn to the left
    // of the mean direction at a joint, of p2 - p1 at an end (newPos equal to p1 or p2) and where the
    // line turns straight back. Zero where those points coincide.
    static Vector3 GetNormal(Vector3 p1, Vector3 newPos, Vector3 p2);
};
}  // namespace Kartovel::Models::Factories
