#pragma once
// The "landuse" layer: parks, forests, residential and industrial areas and the like as flat ground.
//
// Per-feature mode, the one the game runs: every drawn area becomes an object with a Landuse component
// that names it by its kind when it starts ("landuse greenZone Park", "landuse Residential"; see
// Landuse), at its outline's centroid; with AddMeshCollider a plain mesh collider. Game code tells
// green zones and open ground apart by these names. Merged mode: one object per kind named
// "<Kind> Landuse" under "Landuse Layer", lifted by Order, with a convex trigger collider when asked.
//
// A kind is drawn when the style asset lists it or JustDrawEverythingFam is set. The outline is the
// outer ring (holes are not read); a MultiPolygon draws the outer ring of each of its polygons. UVs
// are the tile-local metres.
#include <memory>
#include <string>
#include <vector>

#include "map/factories/FeatureReader.h"
#include "map/helpers/LanduseKind.h"
#include "map/helpers/MeshData.h"
#include "map/models/Factory.h"
#include "map/settings/LanduseFactorySettings.h"

namespace Kartovel::Models {
class Landuse;
}

namespace Kartovel::Models::Factories {
class LanduseFactory : public Factory {
  public:
    using LanduseKind = Enums::LanduseKind;

    std::shared_ptr<Settings::LanduseFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "landuse"; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features) override;

    // Triangulates one ring and appends it, with UVs.
    void CreateMesh(const FeatureReader::Ring& corners, Helpers::MeshData& meshdata);
    // Moves the vertices so that their average is the origin; returns the average.
    static Vector3 ChangeToRelativePositions(std::vector<Vector3>& landuseCorners);
    void SetProperties(const JsonValue& geo, Landuse& landuse, LanduseKind kind);

    static std::string MergedName(LanduseKind kind);

  private:
    bool Drawn(const JsonValue& feature, LanduseKind& kind) const;
    std::shared_ptr<Material> MaterialOf(LanduseKind kind) const;
    void MakeMerged(LanduseKind kind, Helpers::MeshData& data, GameObject* layer);
};
}  // namespace Kartovel::Models::Factories
