/*
 * Supplies the flat-area template with the names, the fallback kind and the text converter of the
 * water layer.
 */
#include "map/factories/WaterFactory.h"

#include "map/helpers/Extensions.h"
#include "map/models/Water.h"

namespace Kartovel::Models::Factories {

// The header declares this instantiation extern, so the members are generated here, once for the
// program.
template class FlatAreaFactory<Enums::WaterType, Water, Settings::WaterFactorySettings,
                               Settings::WaterSettings>;

WaterFactory::WaterFactory()
    : FlatAreaFactory({"water", "Water Layer", " Waters", "water", "sort_rank", WaterType::Water,
                       &Helpers::Extensions::ConvertToWaterType}) {}

}  // namespace Kartovel::Models::Factories
