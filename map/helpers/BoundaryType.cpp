/*
 * Gives a boundary kind its name by using its number as an index into a fixed table.
 */
#include "map/helpers/BoundaryType.h"

#include <array>
#include <string_view>

#include "map/helpers/EnumName.h"

namespace Kartovel::Models::Enums {
namespace {
// The order has to follow the enum: State is 17 and stands last of 18. Two swapped entries would
// compile and give wrong names.
constexpr std::array<std::string_view, 18> kNames = {
    "Unknown",       "Aboriginal_Lands",
    "City_Wall",     "Country",
    "County",        "Dam",
    "Disputed",      "Fence",
    "Indefinite",    "Indeterminate",
    "Lease_Limit",   "Line_Of_Control",
    "Macroregion",   "Municipality",
    "Overlay_Limit", "Retaining_Wall",
    "Snow_Fence",    "State",
};
}  // namespace

std::string ToString(BoundaryType value) {
    return EnumName(kNames, value);
}
}  // namespace Kartovel::Models::Enums
