#pragma once
// The landuse styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins).
#include <vector>

#include "map/settings/LanduseSettings.h"
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings {
class LanduseFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.LanduseFactorySettings";

    LanduseSettings DefaultLanduse;
    std::vector<LanduseSettings> SettingsLanduse;

    LanduseFactorySettings();

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
