/*
 * Resolves a building kind number to a style, falling back to DefaultBuilding.
 */
#include "map/settings/BuildingFactorySettings.h"

#include "map/settings/SettingsList.h"

namespace Kartovel::Models::Settings {

BaseSetting* BuildingFactorySettings::EntryFor(int type) {
    // Tested before the list, so an Unknown entry there is not returned, although HasEntryFor
    // still reports it.
    if (type == static_cast<int>(Enums::BuildingType::Unknown)) return &DefaultBuilding;
    if (BuildingSettings* found = SettingsList<BuildingSettings>::First(SettingsBuildings, type))
        return found;
    return &DefaultBuilding;
}

bool BuildingFactorySettings::HasEntryFor(int type) const {
    return SettingsList<BuildingSettings>::Has(SettingsBuildings, type);
}

}  // namespace Kartovel::Models::Settings
