#pragma once
// Kind of a railway line. Scene data and style lists store the numbers, so members
// keep their values; object names are built from the member names.
#include <cstdint>
#include <string>

namespace Kartovel::Models::Enums {
enum class RailwayType : std::int32_t {
    Unknown = 0,
    Construction = 1,
    Disused = 2,
    Funicular = 3,
    Light_rail = 4,
    Miniature = 5,
    Monorail = 6,
    Narrow_gauge = 7,
    Preserved = 8,
    Rail = 9,
    Subway = 10,
    Tram = 11,
};

// The member's name as written above; a value outside the enumeration gives its number.
std::string ToString(RailwayType value);
}  // namespace Kartovel::Models::Enums
