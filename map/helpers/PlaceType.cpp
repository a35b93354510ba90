#include "map/helpers/PlaceType.h"

#include <array>
#include <string_view>

namespace Kartovel::Models::Enums {
namespace {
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
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return std::to_string(i);
    return std::string(kNames[static_cast<std::size_t>(i)]);
}
}  // namespace Kartovel::Models::Enums
