#pragma once
// The building styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins). Buildings of kind Unknown always take the default entry, even when the list holds an
// Unknown entry.
#include <vector>

#include "map/settings/BuildingSettings.h"
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings {
class BuildingFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.BuildingFactorySettings";

    BuildingSettings DefaultBuilding;
    std::vector<BuildingSettings> SettingsBuildings;

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
