#pragma once
// Kind of a water area. Scene data and style lists store the numbers, so members
// keep their values; object names are built from the member names.
#include <cstdint>
#include <string>

namespace Kartovel::Models::Enums {
enum class WaterType : std::int32_t {
    Unknown = 0,
    Basin = 1,
    Dock = 2,
    Lake = 3,
    Ocean = 4,
    Playa = 5,
    Riverbank = 6,
    Swimming_Pool = 7,
    Water = 8,
};

// The member's name as written above; a value outside the enumeration gives its number.
std::string ToString(WaterType value);
}  // namespace Kartovel::Models::Enums
