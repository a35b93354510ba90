/*
 * Ties a water kind to a shared material; SettingsList matches entries by the number of Type.
 */
#pragma once
// A water area style.
#include <memory>

#include "engine/render/Material.h"
#include "map/helpers/WaterType.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
class WaterSettings : public BaseSetting {
  public:
    // A new entry matches Water until changed.
    Enums::WaterType Type = Enums::WaterType::Water;
    std::shared_ptr<::Material> Material;
};
}  // namespace Kartovel::Models::Settings
