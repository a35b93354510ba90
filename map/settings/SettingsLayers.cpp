/*
 * Keeps one process-wide table of style assets by name, which GetSettingsAsset searches, and
 * supplies the answers for a subclass that overrides neither hook.
 */
#include "map/settings/SettingsLayers.h"

namespace Kartovel::Models::Settings::Base {

BaseSetting* SettingsLayers::EntryFor(int /*type*/) {
    return nullptr;
}

bool SettingsLayers::HasEntryFor(int /*type*/) const {
    return false;
}

std::map<std::string, std::shared_ptr<SettingsLayers>>& SettingsLayers::packaged() {
    // Built on first call, so registration does not depend on static initialisation order.
    static std::map<std::string, std::shared_ptr<SettingsLayers>> assets;
    return assets;
}

void SettingsLayers::AddPackaged(const std::string& name, std::shared_ptr<SettingsLayers> asset) {
    // A repeated name replaces the earlier asset.
    packaged()[name] = std::move(asset);
}

void SettingsLayers::ClearPackaged() {
    packaged().clear();
}

std::shared_ptr<SettingsLayers> SettingsLayers::FindPackaged(const std::string& name) {
    auto it = packaged().find(name);
    return it == packaged().end() ? nullptr : it->second;
}

}  // namespace Kartovel::Models::Settings::Base
