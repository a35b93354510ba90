#pragma once
// The "water" layer: lakes, rivers drawn as areas, basins, docks and the sea as flat meshes.
//
// Built by FlatAreaFactory. Merged mode, the one the game runs: one object per kind named
// "<Kind> Waters" under "Water Layer". Features without a kind and kinds the style asset does not
// list all go to the kind Water, so "Water Waters" holds all such water of the tile; the map taps
// compare a hit's name with it as a whole. Per-feature mode: one object "water" per feature. Holes are
// filled too, so islands are covered with water.
#include "map/factories/FlatAreaFactory.h"
#include "map/helpers/WaterType.h"
#include "map/settings/WaterFactorySettings.h"

namespace Kartovel::Models {
class Water;
}

namespace Kartovel::Models::Factories {
extern template class FlatAreaFactory<Enums::WaterType, Water, Settings::WaterFactorySettings,
                                      Settings::WaterSettings>;

class WaterFactory : public FlatAreaFactory<Enums::WaterType, Water, Settings::WaterFactorySettings,
                                            Settings::WaterSettings> {
  public:
    using WaterType = Enums::WaterType;
    using WaterSettings = Settings::WaterSettings;

    WaterFactory();
};
}  // namespace Kartovel::Models::Factories
