#pragma once
// Base of the eight layer style assets. Each asset holds a default entry and an ordered list of
// per-kind entries; the first list entry of a kind wins, kinds are compared by their numbers.
//
//   auto* style = FactorySettings->GetSettingsFor<RoadSettings>(RoadType::Highway);
//   if (FactorySettings->HasSettingsFor(RoadType::Highway)) ...
//
// The typed lookups are the interface; subclasses override the two number-based hooks below.
//
// Note: inside namespace Kartovel::Models the name Settings means this namespace; reach the deployment
// settings registry there as ::Settings.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings::Base {
class SettingsLayers {
  public:
    virtual ~SettingsLayers() = default;

    // The entry for the kind as a T: the first list entry of that kind, else the default entry; null
    // when the chosen entry is not a T.
    template <class T, class Kind>
    requires std::is_enum_v<Kind> T* GetSettingsFor(Kind type) {
        return dynamic_cast<T*>(EntryFor(static_cast<int>(type)));
    }
    // Whether the list holds an entry of that kind.
    template <class Kind>
    requires std::is_enum_v<Kind>
    bool HasSettingsFor(Kind type) const { return HasEntryFor(static_cast<int>(type)); }

    // The packaged asset of type T, found by "Settings/" and T's full name (namespace, ".", class); null
    // when the app packages none.
    template <class T>
    static std::shared_ptr<T> GetSettingsAsset() {
        return std::dynamic_pointer_cast<T>(FindPackaged(std::string("Settings/") + T::FullName));
    }
    // Scene data packages its assets here under the same names.
    static void AddPackaged(const std::string& name, std::shared_ptr<SettingsLayers> asset);
    static void ClearPackaged();

  protected:
    // The base answers none and false for every kind.
    virtual BaseSetting* EntryFor(int type);
    virtual bool HasEntryFor(int type) const;

  private:
    static std::shared_ptr<SettingsLayers> FindPackaged(const std::string& name);
    static std::map<std::string, std::shared_ptr<SettingsLayers>>& packaged();
};
}  // namespace Kartovel::Models::Settings::Base
