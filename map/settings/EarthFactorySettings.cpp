/*
 * Resolves an earth kind number through the shared list search and falls back to DefaultEarth, so
 * EntryFor does not return null.
 */
#include "map/settings/EarthFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

EarthFactorySettings::EarthFactorySettings() {
    // Same as the initial value in EarthSettings.
    DefaultEarth.Type = Enums::EarthType::Earth;
}

BaseSetting* EarthFactorySettings::EntryFor(int type) {
    if (EarthSettings* found = SettingsList<EarthSettings>::First(SettingsEarth, type)) return found;
    return &DefaultEarth;
}

bool EarthFactorySettings::HasEntryFor(int type) const {
    return SettingsList<EarthSettings>::Has(SettingsEarth, type);
}

}  // namespace Kartovel::Models::Settings
