#pragma once
// The earth styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins).
#include <vector>

#include "map/settings/EarthSettings.h"
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings {
class EarthFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.EarthFactorySettings";

    EarthSettings DefaultEarth;
    std::vector<EarthSettings> SettingsEarth;

    EarthFactorySettings();

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
