/*
 * Resolves a place kind number to a label style; the pointer refers into SettingsPlace or
 * DefaultPlace, so growing the list can invalidate it.
 */
#include "map/settings/PlacesFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

BaseSetting* PlacesFactorySettings::EntryFor(int type) {
    if (PlaceSettings* found = SettingsList<PlaceSettings>::First(SettingsPlace, type)) return found;
    return &DefaultPlace;
}

bool PlacesFactorySettings::HasEntryFor(int type) const {
    return SettingsList<PlaceSettings>::Has(SettingsPlace, type);
}

}  // namespace Kartovel::Models::Settings
