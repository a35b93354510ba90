#pragma once
// Kind of a boundary line. Scene data and style lists store the numbers, so members
// keep their values; object names are built from the member names.
#include <cstdint>
#include <string>

namespace Kartovel::Models::Enums {
enum class BoundaryType : std::int32_t {
    Unknown = 0,
    Aboriginal_Lands = 1,
    City_Wall = 2,
    Country = 3,
    County = 4,
    Dam = 5,
    Disputed = 6,
    Fence = 7,
    Indefinite = 8,
    Indeterminate = 9,
    Lease_Limit = 10,
    Line_Of_Control = 11,
    Macroregion = 12,
    Municipality = 13,
    Overlay_Limit = 14,
    Retaining_Wall = 15,
    Snow_Fence = 16,
    State = 17,
};

// The member's name as written above; a value outside the enumeration gives its number.
std::string ToString(BoundaryType value);
}  // namespace Kartovel::Models::Enums
