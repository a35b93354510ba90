#pragma once
// The place label styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins).
#include <vector>

#include "map/settings/PlaceSettings.h"
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings {
class PlacesFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.PlacesFactorySettings";

    PlaceSettings DefaultPlace;
    std::vector<PlaceSettings> SettingsPlace;

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
