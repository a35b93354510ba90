#pragma once
// Draws the names of places (the tile layer "places": cities, districts, neighbourhoods, ...) as
// screen-space text labels that follow their point on the tile. Only kinds with a style entry are
// drawn; a place without a name gets a label with no text.
#include <memory>
#include <string>
#include <vector>

#include "map/factories/LabelFactory.h"
#include "map/settings/PlacesFactorySettings.h"

namespace Kartovel::Models {
class PlacesFactory : public LabelFactory {
  public:
    std::shared_ptr<Settings::PlacesFactorySettings> FactorySettings;

    std::string XmlTag() const override { return "places"; }
    // Points only.
    void Start() override;
    using LabelFactory::Create;
    // At most one label.
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
};
}  // namespace Kartovel::Models
