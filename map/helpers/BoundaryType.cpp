#include "map/helpers/BoundaryType.h"

#include <array>
#include <string_view>

namespace Kartovel::Models::Enums {
namespace {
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
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return std::to_string(i);
    return std::string(kNames[static_cast<std::size_t>(i)]);
}
}  // namespace Kartovel::Models::Enums
