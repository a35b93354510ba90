#pragma once
// The "roads" layer: every line or multi-line road feature becomes a flat textured strip.
//
// Merged mode: the strips of one road kind gather into objects named after the kind followed by
// " Road" ("Major_Road Road"), lifted by Order under a container "Roads", with a mesh collider when
// AddMeshCollider is set. Game code finds road ground by raycast hits whose name contains "Road", so
// the game runs this mode with colliders. Per-feature mode: one object "road" per line, one "Roads"
// per part of a multi-line, each with a Road component, lifted by sort rank / 100, never a collider.
//
// A kind is drawn when the style asset lists it, or with the default style when JustDrawEverythingFam
// is set. Strip geometry: see LineStrip.
#include <memory>
#include <string>
#include <vector>

#include "map/helpers/MeshData.h"
#include "map/helpers/RoadType.h"
#include "map/models/Factory.h"
#include "map/settings/RoadFactorySettings.h"

namespace Kartovel::Models {
class Road;
}

namespace Kartovel::Models::Factories {
class RoadFactory : public Factory {
  public:
    using RoadType = Enums::RoadType;
    using RoadSettings = Settings::RoadSettings;

    std::shared_ptr<Settings::RoadFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "roads"; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features) override;

    // Appends one strip of the style's width (with UVs) to the buffer.
    void CreateMesh(const std::vector<Vector3>& points, const RoadSettings& style, Helpers::MeshData& buffer);
    void SetProperties(const JsonValue& feature, Road& road);
    static Vector3 GetNormal(Vector3 p1, Vector3 newPos, Vector3 p2);
    // The kind's number plus 1; nothing calls it.
    static float RoadWidth(RoadType type) { return static_cast<float>(static_cast<int>(type)) + 1.0f; }

    // Name of the merged object of a kind.
    static std::string MergedName(RoadType type);

  private:
    // The kind and style of a feature; null style when the kind is not drawn.
    const RoadSettings* StyleOf(const JsonValue& feature, RoadType& kind) const;
    void MakeMerged(RoadType type, Helpers::MeshData& data, GameObject* parent);
    Road* MakeFeatureObject(const char* name, const JsonValue& feature, const std::vector<Vector3>& points,
                            const RoadSettings& style);
};
}  // namespace Kartovel::Models::Factories
