#pragma once
// Kind of a place label. Scene data and style lists store the numbers, so members
// keep their values; object names are built from the member names.
#include <cstdint>
#include <string>

namespace Kartovel::Models::Enums {
enum class PlaceType : std::int32_t {
    Unknown = 0,
    Borough = 1,
    City = 2,
    Continent = 3,
    Country = 4,
    Farm = 5,
    Hamlet = 6,
    HistoricPlace = 7,
    IsolatedDwelling = 8,
    Locality = 9,
    Macrohood = 10,
    MeteorologicalStation = 11,
    Neighbourhood = 12,
    PopulatedPlace = 13,
    Province = 14,
    Quarter = 15,
    ScientificStation = 16,
    State = 17,
    Suburb = 18,
    Town = 19,
    Village = 20,
};

// The member's name as written above; a value outside the enumeration gives its number.
std::string ToString(PlaceType value);
}  // namespace Kartovel::Models::Enums
