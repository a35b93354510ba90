#pragma once
// What the two factories of the "buildings" layer share: which features they draw (polygons only; a
// MultiPolygon never), the footprint (the outer ring without its closing point; holes are not read),
// kind and style, the set of drawn building ids, the merged and the per-feature paths, and the roofs.
//
// A building that reaches into several tiles comes with each of them under the same id; it is drawn
// by the first tile built and skipped by the others while that tile lives. When the drawing tile is
// destroyed its ids are forgotten, so a neighbour that skipped a building keeps a gap until a tile
// containing it is built again.
//
// Merged mode: one object per bucket kind, named "<Kind> Buildings", under "Buildings Layer", lifted
// by Order, with a BuildingFootprints component saying where each building lies in its mesh. The bucket is
// the landuse kind the building stands on when the style asset lists it, else Unknown. A bucket that holds
// more than 64000 vertices after a building starts a new object. Per-feature mode: one object per building,
// centred on its corners, with a Building component.
//
// A footprint of fewer than 3 corners draws nothing (its id is still recorded, and in merged mode its
// bucket still gets its object).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector.h"
#include "map/helpers/BuildingType.h"
#include "map/helpers/MeshData.h"
#include "map/helpers/Vector2d.h"
#include "map/models/BuildingFootprints.h"
#include "map/models/Factory.h"
#include "map/settings/BuildingFactorySettings.h"

namespace Kartovel::Models {
class Building;
}

namespace Kartovel::Models::Factories {
class BuildingFactoryBase : public Factory {
  public:
    using BuildingType = Enums::BuildingType;
    using BuildingSettings = Settings::BuildingSettings;

    // Scene value: roofs by the constrained triangulation instead of ear clipping.
    bool _useTriangulationNet = false;
    // Scene value: the merged objects' colliders (AddMeshCollider) are triggers, which answer rays
    // but stop no mover.
    bool MeshCollidersAreTriggers = false;
    // Ids of the buildings drawn and not yet forgotten.
    std::unordered_set<std::string> _active;
    // Without an asset the styles of a new one are used.
    std::shared_ptr<Settings::BuildingFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "buildings"; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features) override;

    // Moves the corners to be relative to their mean and returns it (zero for no corners).
    static Vector3 ChangeToRelativePositions(std::vector<Vector3>& corners);
    // Names the object "building <id>" and fills the component; the style gives kind and material.
    void SetProperties(const JsonValue& feature, Building& building, const BuildingSettings& style);

    // The footprint corners (x, 0, z) in the tile frame and their bounding box in x/z.
    struct Footprint {
        std::vector<Vector3> corners;
        Vector2 bbMin;
        Vector2 bbSize;
    };
    static Footprint ReadFootprint(const JsonValue& feature, Helpers::VectorD::Vector2d tileCentre);
    // The kind the building stands on ("landuse_kind"; Unknown without it) and its style.
    BuildingType KindOf(const JsonValue& feature) const;
    const BuildingSettings& StyleFor(BuildingType kind) const;
    static std::string MergedName(BuildingType kind);

  protected:
    struct Heights {
        float base = 0;
        float roof = 0;
    };
    virtual Heights MergedHeights(const JsonValue& feature, const BuildingSettings& style) = 0;
    virtual Heights PerFeatureHeights(const JsonValue& feature, const BuildingSettings& style) = 0;
    // Vertices one building of `corners` corners adds.
    virtual size_t VertexCount(size_t corners, const BuildingSettings& style) const = 0;
    virtual void AppendBuilding(const std::vector<Vector3>& corners, Heights heights,
                                const BuildingSettings& style, Helpers::MeshData& data, Vector2 bbMin,
                                Vector2 bbSize) = 0;
    // Whether merged objects carry the tag "Buildings" (the den looks for it).
    virtual bool TagsMergedObjects() const = 0;

    // The asset's DefaultBuilding.
    const BuildingSettings& DefaultStyle() const;

    // The roof: the corners at y = height as a block of their own, triangles facing up. Returns the
    // index of its first vertex. Fewer than 3 corners add nothing.
    int AppendRoof(const std::vector<Vector3>& corners, float height, Helpers::MeshData& data) const;
    static int RoofByEarClipping(const std::vector<Vector3>& corners, float height, Helpers::MeshData& data);
    static int RoofByTriangulation(const std::vector<Vector3>& corners, float height,
                                   Helpers::MeshData& data);
    // Roof UVs: the corner's offset from the bounding-box minimum, in metres.
    static void AppendRoofUVs(const std::vector<Vector3>& corners, Vector2 bbMin, Helpers::MeshData& data);

  private:
    // Records the id for the tile; false when another tile drew it already.
    bool Remember(Tile* tile, const std::string& id);
    void Forget(std::uint64_t tile);
    void MakeMerged(BuildingType kind, Helpers::MeshData& data, GameObject* container,
                    std::vector<BuildingFootprints::Entry> buildings);

    // The ids each living tile drew, by the tile's instance id.
    std::unordered_map<std::uint64_t, std::vector<std::string>> _drawnBy;
    // Lookups hand out non-const entries, hence mutable; the entries are only read.
    mutable Settings::BuildingFactorySettings _newAsset;
};
}  // namespace Kartovel::Models::Factories
