#pragma once
// The water styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins).
#include <vector>

#include "map/settings/SettingsLayers.h"
#include "map/settings/WaterSettings.h"

namespace Kartovel::Models::Settings {
class WaterFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.WaterFactorySettings";

    WaterSettings DefaultWater;
    std::vector<WaterSettings> SettingsWater;

    WaterFactorySettings();

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
