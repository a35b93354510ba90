/*
 * Gives a road kind its text through a table passed to EnumName.
 */
#include "map/helpers/RoadType.h"

#include <array>
#include <string_view>

#include "map/helpers/EnumName.h"

namespace Kartovel::Models::Enums {
namespace {
// Index equals enumeration value: Path is 7, Rail 10. Inserting a name midway would rename all
// later kinds.
constexpr std::array<std::string_view, 11> kNames = {
    "Unknown",    "Aerialway", "Exit",  "Ferry",     "Highway", "Major_Road",
    "Minor_Road", "Path",      "Piste", "Racetrack", "Rail",
};
}  // namespace

std::string ToString(RoadType value) {
    return EnumName(kNames, value);
}
}  // namespace Kartovel::Models::Enums
