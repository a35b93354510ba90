/*
 * Gives a place kind its text through one table, which ToString hands to EnumName with the value.
 */
#include "map/helpers/PlaceType.h"

#include <array>
#include <string_view>

#include "map/helpers/EnumName.h"

namespace Kartovel::Models::Enums {
namespace {
// Order must follow the enumeration's values: City is 2 and stands at index 2. A name left out
// would shift those after it.
constexpr std::array<std::string_view, 21> kNames = {
    "Unknown",           "Borough",        "City",      "Continent",
    "Country",           "Farm",           "Hamlet",    "HistoricPlace",
    "IsolatedDwelling",  "Locality",       "Macrohood", "MeteorologicalStation",
    "Neighbourhood",     "PopulatedPlace", "Province",  "Quarter",
    "ScientificStation", "State",          "Suburb",    "Town",
    "Village",
};
}  // namespace

std::string ToString(PlaceType value) {
    return EnumName(kNames, value);
}
}  // namespace Kartovel::Models::Enums
