/*
 * Ties a landuse kind to a shared material; SettingsList matches entries by the number of Type.
 */
#pragma once
// A landuse area style.
#include <memory>

#include "engine/render/Material.h"
#include "map/helpers/LanduseKind.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
class LanduseSettings : public BaseSetting {
  public:
    Enums::LanduseKind Type = Enums::LanduseKind::Unknown;
    // Null until one is assigned.
    std::shared_ptr<::Material> Material;
};
}  // namespace Kartovel::Models::Settings
