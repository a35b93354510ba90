#pragma once
// The "earth" layer: land areas and landforms (arete, cliff, ridge, valley) as flat meshes.
//
// Merged mode: one object per kind named "<Kind> Earths" under "Earth Layer", lifted by Order, with a
// plain mesh collider when AddMeshCollider is set. Features without a kind and kinds the style asset
// does not list go to the kind Earth ("Earth Earths"). Per-feature mode: one object "earth" per
// feature at the tile origin, no collider; its SortKey comes from "sort_key".
//
// Every feature is drawn (JustDrawEverythingFam is not read). Every ring of a Polygon is filled, holes
// too; a MultiPolygon fills the outer ring of each polygon. No UVs.
#include <memory>
#include <string>
#include <vector>

#include "map/factories/FeatureReader.h"
#include "map/helpers/EarthType.h"
#include "map/helpers/MeshData.h"
#include "map/models/Factory.h"
#include "map/settings/EarthFactorySettings.h"

namespace Kartovel::Models {
class Earth;
}

namespace Kartovel::Models::Factories {
class EarthFactory : public Factory {
  public:
    using EarthType = Enums::EarthType;
    using EarthSettings = Settings::EarthSettings;

    std::shared_ptr<Settings::EarthFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "earth"; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features) override;

    // Triangulates one ring and appends it, without UVs.
    void CreateMesh(const FeatureReader::Ring& corners, Helpers::MeshData& meshdata);
    void SetProperties(const JsonValue& geo, Earth& earth, const EarthSettings* typeSettings);

    static std::string MergedName(EarthType kind);

  private:
    EarthType MergedKind(const JsonValue& feature) const;
    void MakeMerged(EarthType kind, Helpers::MeshData& data, GameObject* layer);
};
}  // namespace Kartovel::Models::Factories
