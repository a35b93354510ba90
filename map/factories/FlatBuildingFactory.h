#pragma once
// The "buildings" layer as flat roofs lying in the tile's ground plane (y = 0): no walls and no
// heights, whatever the style says, and nothing drawn at random. Everything else is as for the
// extruded buildings, except that merged objects carry no tag, so the den never finds them. It keeps
// its own set of drawn ids: a scene running both building factories draws every building twice.
#include "map/factories/BuildingFactoryBase.h"

namespace Kartovel::Models::Factories {
class FlatBuildingFactory : public BuildingFactoryBase {
  public:
    // Appends one flat roof with its UVs; the style and the size are not used.
    void CreateMesh(const std::vector<Vector3>& corners, const BuildingSettings& typeSettings,
                    Helpers::MeshData& data, Vector2 bbMin, Vector2 bbSize);
    int CreateRoofClass(const std::vector<Vector3>& corners, Helpers::MeshData& data) const;
    int CreateRoofTriangulation(const std::vector<Vector3>& corners, Helpers::MeshData& data) const;

  protected:
    Heights MergedHeights(const JsonValue&, const BuildingSettings&) override { return {}; }
    Heights PerFeatureHeights(const JsonValue&, const BuildingSettings&) override { return {}; }
    size_t VertexCount(size_t corners, const BuildingSettings&) const override {
        return corners < 3 ? 0 : corners;
    }
    void AppendBuilding(const std::vector<Vector3>& corners, Heights heights, const BuildingSettings& style,
                        Helpers::MeshData& data, Vector2 bbMin, Vector2 bbSize) override;
    bool TagsMergedObjects() const override { return false; }
};
}  // namespace Kartovel::Models::Factories
