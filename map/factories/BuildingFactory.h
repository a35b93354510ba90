#pragma once
// The "buildings" layer as solids: a flat roof at the building's height over its footprint and, for
// volumetric styles, one wall quad per footprint edge down to its base height. Merged objects carry
// the tag "Buildings", by which the den finds them.
//
// Heights. Merged mode reads the volumetric switch of the default style, not the building's own:
// with it off every roof is at 0 (but for the tall draw below); with it on the roof is properties
// "height", else a random height between the style's bounds, and the base is "min_height" (else 0).
// Per-feature mode reads the building's own style: not volumetric gives 0 and 0 with nothing drawn;
// else "height", else a random whole number from the minimum up to, not including, the maximum.
// Then in both modes a roof not above the maximum becomes a tall building, 18 to 38, one time in 25.
//
// Walls face outward whichever way the footprint runs. Each wall is four vertices A, B, A', B' (the
// roof corners, then the same at the base) with UVs (0, 0), (L, 0), (0, h), (L, h), L the edge length
// and h the roof height. Real footprints run clockwise seen from above; for them the triangles are
// (w, w+2, w+1), (w+1, w+2, w+3) per edge and (w, w+1, w+2), (w+1, w+3, w+2) for the closing edge
// from corner 0 to corner n-1. A counter-clockwise footprint takes the other pattern of each pair,
// since the first would face its walls inward. So n corners give n roof and 4n wall vertices.
#include "map/factories/BuildingFactoryBase.h"

namespace Kartovel::Models::Factories {
class BuildingFactory : public BuildingFactoryBase {
  public:
    // Merged-mode roof height, bounds from the building's style.
    float GetHeights(const JsonValue& feature, float min, float max) const;
    // Base height: "min_height" when the default style is volumetric, else 0.
    float GetMinHeight(const JsonValue& feature) const;

    // Appends one building; the size is not used.
    void CreateMesh(const std::vector<Vector3>& corners, float minHeight, float height,
                    const BuildingSettings& typeSettings, Helpers::MeshData& data, Vector2 bbMin,
                    Vector2 bbSize);
    int CreateRoofClass(const std::vector<Vector3>& corners, float height, Helpers::MeshData& data) const;
    int CreateRoofTriangulation(const std::vector<Vector3>& corners, float height,
                                Helpers::MeshData& data) const;

  protected:
    Heights MergedHeights(const JsonValue& feature, const BuildingSettings& style) override;
    Heights PerFeatureHeights(const JsonValue& feature, const BuildingSettings& style) override;
    size_t VertexCount(size_t corners, const BuildingSettings& style) const override;
    void AppendBuilding(const std::vector<Vector3>& corners, Heights heights, const BuildingSettings& style,
                        Helpers::MeshData& data, Vector2 bbMin, Vector2 bbSize) override;
    bool TagsMergedObjects() const override { return true; }

  private:
    // One time in 25 a roof not above `max` becomes 18 to 38 high.
    static float MaybeTall(float roof, float max);
};
}  // namespace Kartovel::Models::Factories
