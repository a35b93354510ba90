#pragma once
// Kind of an earth area or landform. Scene data and style lists store the numbers, so members
// keep their values; object names are built from the member names.
#include <cstdint>
#include <string>

namespace Kartovel::Models::Enums {
enum class EarthType : std::int32_t {
    Unknown = 0,
    Arete = 1,
    Cliff = 2,
    Earth = 3,
    Ridge = 4,
    Valley = 5,
};

// The member's name as written above; a value outside the enumeration gives its number.
std::string ToString(EarthType value);
}  // namespace Kartovel::Models::Enums
