#pragma once
// The growing lists one mesh is built from. Nothing is checked here: keeping Indices within Vertices
// and UV aligned with Vertices is the builder's duty.
#include <vector>

#include "engine/math/Vector.h"

namespace Kartovel::Helpers {
class MeshData {
  public:
    // Positions in the tile frame.
    std::vector<Vector3> Vertices;
    // Three indices into Vertices per triangle.
    std::vector<int> Indices;
    // One texture coordinate per vertex when used.
    std::vector<Vector2> UV;
};
}  // namespace Kartovel::Helpers
