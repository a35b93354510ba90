#include "map/helpers/WaterType.h"

#include <array>
#include <string_view>

namespace Kartovel::Models::Enums {
namespace {
constexpr std::array<std::string_view, 9> kNames = {
    "Unknown", "Basin", "Dock", "Lake", "Ocean", "Playa", "Riverbank", "Swimming_Pool", "Water",
};
}  // namespace

std::string ToString(WaterType value) {
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return std::to_string(i);
    return std::string(kNames[static_cast<std::size_t>(i)]);
}
}  // namespace Kartovel::Models::Enums
