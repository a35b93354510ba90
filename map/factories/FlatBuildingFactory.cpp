/*
 * Draws a building as nothing but its roof polygon on the ground. The AppendBuilding override
 * drops the heights it is given and passes the rest to CreateMesh, which appends the roof at 0 and
 * then its UVs.
 */
#include "map/factories/FlatBuildingFactory.h"

namespace Kartovel::Models::Factories {

using Helpers::MeshData;

int FlatBuildingFactory::CreateRoofClass(const std::vector<Vector3>& corners, MeshData& data) const {
    return RoofByEarClipping(corners, 0, data);
}

int FlatBuildingFactory::CreateRoofTriangulation(const std::vector<Vector3>& corners, MeshData& data) const {
    return RoofByTriangulation(corners, 0, data);
}

void FlatBuildingFactory::CreateMesh(const std::vector<Vector3>& corners,
                                     const BuildingSettings& /*typeSettings*/, MeshData& data, Vector2 bbMin,
                                     Vector2 /*bbSize*/) {
    // The same threshold as in VertexCount, so an outline of two corners is counted as 0 vertices
    // and also appends none.
    if (corners.size() < 3) return;
    AppendRoof(corners, 0, data);
    AppendRoofUVs(corners, bbMin, data);
}

void FlatBuildingFactory::AppendBuilding(const std::vector<Vector3>& corners, Heights /*heights*/,
                                         const BuildingSettings& style, MeshData& data, Vector2 bbMin,
                                         Vector2 bbSize) {
    CreateMesh(corners, style, data, bbMin, bbSize);
}

}  // namespace Kartovel::Models::Factories
