/*
 * Resolves a road kind number to the first matching style or DefaultRoad.
 */
#include "map/settings/RoadFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

RoadFactorySettings::RoadFactorySettings() {
    DefaultRoad.Type = Enums::RoadType::Path;
    // Overrides the usual 6; as a half-width, 3 makes roads of unlisted kinds 6 wide.
    DefaultRoad.Width = 3.0f;
}

BaseSetting* RoadFactorySettings::EntryFor(int type) {
    if (RoadSettings* found = SettingsList<RoadSettings>::First(SettingsRoad, type)) return found;
    return &DefaultRoad;
}

bool RoadFactorySettings::HasEntryFor(int type) const {
    return SettingsList<RoadSettings>::Has(SettingsRoad, type);
}

}  // namespace Kartovel::Models::Settings
