#pragma once
// Fills one ring as a flat area in the ground plane and appends it to a mesh buffer: the landuse,
// water and earth layers.
//
// The ring goes to the constrained triangulation unchanged. It adds one vertex (x, 0, y) per ring
// point, in ring order, as a block of its own after what the buffer holds, and, when asked, one UV
// (x, y) per point (tile-local metres, unscaled). Triangles face up and every index stays inside the
// block. A ring the triangulation rejects (self-crossing, collinear, ...) still adds its vertices but
// no triangles; the triangulation logs it.
#include "map/factories/FeatureReader.h"
#include "map/helpers/MeshData.h"

namespace Kartovel::Models::Factories {
class PolygonFill {
  public:
    static void Append(const FeatureReader::Ring& ring, Helpers::MeshData& data, bool withUV);
};
}  // namespace Kartovel::Models::Factories
