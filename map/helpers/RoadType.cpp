#include "map/helpers/RoadType.h"

#include <array>
#include <string_view>

namespace Kartovel::Models::Enums {
namespace {
constexpr std::array<std::string_view, 11> kNames = {
    "Unknown",    "Aerialway", "Exit",  "Ferry",     "Highway", "Major_Road",
    "Minor_Road", "Path",      "Piste", "Racetrack", "Rail",
};
}  // namespace

std::string ToString(RoadType value) {
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return std::to_string(i);
    return std::string(kNames[static_cast<std::size_t>(i)]);
}
}  // namespace Kartovel::Models::Enums
