/*
 * Names an earth kind by looking its number up in a table.
 */
#include "map/helpers/EarthType.h"

#include <array>
#include <string_view>

#include "map/helpers/EnumName.h"

namespace Kartovel::Models::Enums {
namespace {
// The position is the value: Ridge is 4, the fifth entry.
constexpr std::array<std::string_view, 6> kNames = {
    "Unknown", "Arete", "Cliff", "Earth", "Ridge", "Valley",
};
}  // namespace

std::string ToString(EarthType value) {
    return EnumName(kNames, value);
}
}  // namespace Kartovel::Models::Enums
