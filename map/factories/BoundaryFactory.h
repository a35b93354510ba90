#pragma once
// The "boundaries" layer: administrative borders, walls, fences and the like as flat strips of the
// kind's half-width, lifted by Order. Only kinds with a style entry are drawn. No UVs, no colliders.
//
// Merged mode: every strip of the tile in one object "Boundary", drawn in the default style's
// material whatever the kinds. Like the other layers it never outgrows a mesh: once it holds more
// than 64000 vertices after a feature, that part becomes a child object "Boundary" of its own (at the
// parent's place) and the strips go on in a fresh mesh.
// Per-feature mode: a LineString gives one object "boundary <id>" with its properties; each line of a
// MultiLineString gives an object "Boundary" whose component stays empty.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "map/helpers/BoundaryType.h"
#include "map/helpers/MeshData.h"
#include "map/helpers/Vector2d.h"
#include "map/models/Factory.h"
#include "map/settings/BoundaryFactorySettings.h"

namespace Kartovel::Models {
class Boundary;
}

namespace Kartovel::Models::Factories {
class BoundaryFactory : public Factory {
  public:
    using BoundaryType = Enums::BoundaryType;

    std::shared_ptr<BoundaryFactorySettings> _settings;

    std::string XmlTag() const override { return "boundaries"; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& geo) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& geoList) override;

    // The strips of every drawn line into `md`; `emit` takes each part that is full (more than 64000
    // vertices after a feature) and `md` starts again.
    void GetVertices(Helpers::VectorD::Vector2d tileMercPos, const std::vector<JsonValue>& geoList,
                     Helpers::MeshData& md, const std::function<void(Helpers::MeshData&)>& emit);
    // Appends the strip of one line, half-width settings.Width.
    void CreateMesh(const std::vector<Vector3>& list, const BoundarySettings& settings,
                    Helpers::MeshData& md);
    static Vector3 GetNormal(Vector3 p1, Vector3 newPos, Vector3 p2);
    void SetProperties(const JsonValue& geo, Boundary& boundary, const BoundarySettings& typeSettings);

  private:
    // The feature's style entry; null when its kind has none (it is not drawn).
    const BoundarySettings* StyleOf(const JsonValue& geo) const;
    GameObject* MakeLineObject(const std::string& name, const std::vector<Vector3>& line,
                               const BoundarySettings& style, Boundary*& component);
};
}  // namespace Kartovel::Models::Factories
