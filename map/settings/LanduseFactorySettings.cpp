/*
 * Resolves a landuse kind number to the first matching style or DefaultLanduse.
 */
#include "map/settings/LanduseFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

LanduseFactorySettings::LanduseFactorySettings() {
    // Only the default becomes Forest; entries added to SettingsLanduse without a Type stay
    // Unknown.
    DefaultLanduse.Type = Enums::LanduseKind::Forest;
}

BaseSetting* LanduseFactorySettings::EntryFor(int type) {
    if (LanduseSettings* found = SettingsList<LanduseSettings>::First(SettingsLanduse, type)) return found;
    return &DefaultLanduse;
}

bool LanduseFactorySettings::HasEntryFor(int type) const {
    return SettingsList<LanduseSettings>::Has(SettingsLanduse, type);
}

}  // namespace Kartovel::Models::Settings
