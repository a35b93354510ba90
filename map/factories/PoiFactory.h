#pragma once
// Draws points of interest (the tile layer "pois") that have a name as screen-space icons that follow
// their point on the tile. Only kinds with a style entry are drawn.
#include <memory>
#include <string>
#include <vector>

#include "map/factories/LabelFactory.h"
#include "map/settings/PoiFactorySettings.h"

namespace Kartovel::Models {
class PoiFactory : public LabelFactory {
  public:
    std::shared_ptr<Settings::PoiFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "pois"; }
    // Named points only.
    void Start() override;
    using LabelFactory::Create;
    // At most one label.
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
};
}  // namespace Kartovel::Models
