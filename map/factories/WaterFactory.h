#pragma once
// The "water" layer: lakes, rivers drawn as areas, basins, docks and the sea as flat meshes.
//
// Merged mode, the one the game runs: one object per kind named "<Kind> Waters" under "Water Layer",
// lifted by Order, with a plain mesh collider when AddMeshCollider is set. Features without a kind and
// kinds the style asset does not list all go to the kind Water, so "Water Waters" holds all such water
// of the tile; the map taps compare a hit's name with it as a whole. Per-feature mode: one object
// "water" per feature at the tile origin, no collider.
//
// Every feature is drawn (JustDrawEverythingFam is not read). Every ring of a Polygon is filled, holes
// too, so islands are covered with water; a MultiPolygon fills the outer ring of each polygon. No UVs.
#include <memory>
#include <string>
#include <vector>

#include "map/factories/FeatureReader.h"
#include "map/helpers/MeshData.h"
#include "map/helpers/WaterType.h"
#include "map/models/Factory.h"
#include "map/settings/WaterFactorySettings.h"

namespace Kartovel::Models {
class Water;
}

namespace Kartovel::Models::Factories {
class WaterFactory : public Factory {
  public:
    using WaterType = Enums::WaterType;
    using WaterSettings = Settings::WaterSettings;

    std::shared_ptr<Settings::WaterFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "water"; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features) override;

    // Triangulates one ring and appends it, without UVs.
    void CreateMesh(const FeatureReader::Ring& corners, Helpers::MeshData& meshdata);
    void SetProperties(const JsonValue& geo, Water& water, const WaterSettings* typeSettings);

    static std::string MergedName(WaterType kind);

  private:
    // The kind a feature is filed under in merged mode.
    WaterType MergedKind(const JsonValue& feature) const;
    void MakeMerged(WaterType kind, Helpers::MeshData& data, GameObject* layer);
};
}  // namespace Kartovel::Models::Factories
