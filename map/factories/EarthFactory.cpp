/*
 * Gives FlatAreaFactory the names, sort key and kind conversion of the earth layer, and holds the
 * template's one explicit instantiation; the drawing is all in the template.
 */
#include "map/factories/EarthFactory.h"

#include "map/helpers/Extensions.h"
#include "map/models/Earth.h"

namespace Kartovel::Models::Factories {

template class FlatAreaFactory<Enums::EarthType, Earth, Settings::EarthFactorySettings,
                               Settings::EarthSettings>;

// The values follow the order of Layer's fields.
EarthFactory::EarthFactory()
    : FlatAreaFactory({"earth", "Earth Layer", " Earths", "earth", "sort_key", EarthType::Earth,
                       &Helpers::Extensions::ConvertToEarthType}) {}

}  // namespace Kartovel::Models::Factories
