/*
 * Answers the base class's typed lookups for boundaries; for an unlisted kind EntryFor still
 * returns DefaultBoundary, while HasEntryFor says false.
 */
#include "map/settings/BoundaryFactorySettings.h"

#include "map/settings/SettingsList.h"

using Kartovel::Models::Settings::SettingsList;

BaseSetting* BoundaryFactorySettings::EntryFor(int type) {
    if (BoundarySettings* found = SettingsList<BoundarySettings>::First(SettingsBoundary, type)) return found;
    return &DefaultBoundary;
}

bool BoundaryFactorySettings::HasEntryFor(int type) const {
    return SettingsList<BoundarySettings>::Has(SettingsBoundary, type);
}
