/*
 * Turns a water kind into its member name through a table lookup.
 */
#include "map/helpers/WaterType.h"

#include <array>
#include <string_view>

#include "map/helpers/EnumName.h"

namespace Kartovel::Models::Enums {
namespace {
// Position equals the member's number, so entry 4 is "Ocean"; a new member needs its name at the
// matching place.
constexpr std::array<std::string_view, 9> kNames = {
    "Unknown", "Basin", "Dock", "Lake", "Ocean", "Playa", "Riverbank", "Swimming_Pool", "Water",
};
}  // namespace

std::string ToString(WaterType value) {
    return EnumName(kNames, value);
}
}  // namespace Kartovel::Models::Enums
