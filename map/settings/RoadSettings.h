#pragma once
// A road style: material and half-width of the strip (the strip is twice as wide).
#include <memory>

#include "engine/render/Material.h"
#include "map/helpers/RailwayType.h"
#include "map/helpers/RoadType.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
class RoadSettings : public BaseSetting {
  public:
    std::shared_ptr<::Material> Material;
    Enums::RoadType Type = Enums::RoadType::Unknown;
    // No factory reads it.
    Enums::RailwayType TypeRail = Enums::RailwayType::Unknown;
    float Width = 6.0f;
};
}  // namespace Kartovel::Models::Settings
