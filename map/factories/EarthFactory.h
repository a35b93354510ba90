#pragma once
// The "earth" layer: land areas and landforms (arete, cliff, ridge, valley) as flat meshes.
//
// Built as the water layer (see FlatAreaFactory). Merged mode: one object per kind named
// "<Kind> Earths" under "Earth Layer"; features without a kind and kinds the style asset does not list
// go to the kind Earth ("Earth Earths"). Per-feature mode: one object "earth" per feature; its SortKey
// comes from "sort_key".
#include "map/factories/FlatAreaFactory.h"
#include "map/helpers/EarthType.h"
#include "map/settings/EarthFactorySettings.h"

namespace Kartovel::Models {
class Earth;
}

namespace Kartovel::Models::Factories {
extern template class FlatAreaFactory<Enums::EarthType, Earth, Settings::EarthFactorySettings,
                                      Settings::EarthSettings>;

class EarthFactory : public FlatAreaFactory<Enums::EarthType, Earth, Settings::EarthFactorySettings,
                                            Settings::EarthSettings> {
  public:
    using EarthType = Enums::EarthType;
    using EarthSettings = Settings::EarthSettings;

    EarthFactory();
};
}  // namespace Kartovel::Models::Factories
