/*
 * Gives a railway kind its text through a table passed to EnumName.
 */
#include "map/helpers/RailwayType.h"

#include <array>
#include <string_view>

#include "map/helpers/EnumName.h"

namespace Kartovel::Models::Enums {
namespace {
// Index equals enumeration value (Rail is 9); underscores belong to the member names and stay.
constexpr std::array<std::string_view, 12> kNames = {
    "Unknown",  "Construction", "Disused",   "Funicular", "Light_rail", "Miniature",
    "Monorail", "Narrow_gauge", "Preserved", "Rail",      "Subway",     "Tram",
};
}  // namespace

std::string ToString(RailwayType value) {
    return EnumName(kNames, value);
}
}  // namespace Kartovel::Models::Enums
