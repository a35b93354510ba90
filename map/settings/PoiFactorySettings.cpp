/*
 * Resolves a point-of-interest kind number to its style; HasEntryFor tells a listed kind from one
 * that merely falls back to DefaultPoi.
 */
#include "map/settings/PoiFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

BaseSetting* PoiFactorySettings::EntryFor(int type) {
    if (PoiSettings* found = SettingsList<PoiSettings>::First(SettingsPoi, type)) return found;
    return &DefaultPoi;
}

bool PoiFactorySettings::HasEntryFor(int type) const {
    return SettingsList<PoiSettings>::Has(SettingsPoi, type);
}

}  // namespace Kartovel::Models::Settings
