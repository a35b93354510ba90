#include "map/helpers/EarthType.h"

#include <array>
#include <string_view>

namespace Kartovel::Models::Enums {
namespace {
constexpr std::array<std::string_view, 6> kNames = {
    "Unknown", "Arete", "Cliff", "Earth", "Ridge", "Valley",
};
}  // namespace

std::string ToString(EarthType value) {
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return std::to_string(i);
    return std::string(kNames[static_cast<std::size_t>(i)]);
}
}  // namespace Kartovel::Models::Enums
