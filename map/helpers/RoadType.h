#pragma once
// Kind of a road feature. Scene data and style lists store the numbers, so members
// keep their values; object names are built from the member names.
#include <cstdint>
#include <string>

namespace Kartovel::Models::Enums {
enum class RoadType : std::int32_t {
    Unknown = 0,
    Aerialway = 1,
    Exit = 2,
    Ferry = 3,
    Highway = 4,
    Major_Road = 5,
    Minor_Road = 6,
    Path = 7,
    Piste = 8,
    Racetrack = 9,
    Rail = 10,
};

// The member's name as written above; a value outside the enumeration gives its number.
std::string ToString(RoadType value);
}  // namespace Kartovel::Models::Enums
