#pragma once
// A serializable dictionary from a kind (an enumeration value, as its number) to a style entry of the
// layer settings.
#include <memory>

#include "map/helpers/SerializableCollections/SerializableDictionary.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings::Base {
class SettingsLayersDictionary
    : public SerializableCollections::SerializableDictionary<int, std::shared_ptr<BaseSetting>> {
  public:
    SettingsLayersDictionary() = default;
};
}  // namespace Kartovel::Models::Settings::Base
