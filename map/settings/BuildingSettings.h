#pragma once
// A building style: its material and the height range drawn for buildings of its kind.
#include <cstdint>
#include <memory>

#include "engine/render/Material.h"
#include "map/helpers/BuildingType.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
class BuildingSettings : public BaseSetting {
  public:
    Enums::BuildingType Type = Enums::BuildingType::Unknown;
    std::shared_ptr<::Material> Material;
    std::int32_t MinimumBuildingHeight = 2;
    std::int32_t MaximumBuildingHeight = 5;
    // False: the roof alone, at height 0.
    bool IsVolumetric = true;
};
}  // namespace Kartovel::Models::Settings
