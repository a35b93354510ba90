/*
 * Ties an earth kind to a shared material; SettingsList matches entries by the number of Type.
 */
#pragma once
// An earth area style.
#include <memory>

#include "engine/render/Material.h"
#include "map/helpers/EarthType.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
class EarthSettings : public BaseSetting {
  public:
    // A new entry matches Earth until changed.
    Enums::EarthType Type = Enums::EarthType::Earth;
    std::shared_ptr<::Material> Material;
};
}  // namespace Kartovel::Models::Settings
