#pragma once
// The point-of-interest styles: a default entry and the per-kind entries in search order (the first entry of
// a kind wins).
#include <vector>

#include "map/settings/PoiSettings.h"
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings {
class PoiFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.PoiFactorySettings";

    PoiSettings DefaultPoi;
    std::vector<PoiSettings> SettingsPoi;

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
