#pragma once
// The road styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins).
#include <vector>

#include "map/settings/RoadSettings.h"
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings {
class RoadFactorySettings : public Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "Kartovel.Models.Settings.RoadFactorySettings";

    RoadSettings DefaultRoad;
    std::vector<RoadSettings> SettingsRoad;

    RoadFactorySettings();

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
}  // namespace Kartovel::Models::Settings
