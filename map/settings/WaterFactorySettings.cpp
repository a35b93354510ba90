/*
 * Resolves a water kind number through the shared list search and falls back to DefaultWater, so
 * EntryFor does not return null.
 */
#include "map/settings/WaterFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

WaterFactorySettings::WaterFactorySettings() {
    // Same as the initial value in WaterSettings.
    DefaultWater.Type = Enums::WaterType::Water;
}

BaseSetting* WaterFactorySettings::EntryFor(int type) {
    if (WaterSettings* found = SettingsList<WaterSettings>::First(SettingsWater, type)) return found;
    return &DefaultWater;
}

bool WaterFactorySettings::HasEntryFor(int type) const {
    return SettingsList<WaterSettings>::Has(SettingsWater, type);
}

}  // namespace Kartovel::Models::Settings
