#pragma once
// The label of a place name (city, district, neighbourhood, ...), made by PlacesFactory.
#include "map/models/MapLabel.h"

namespace Kartovel::Models {
class Place : public MapLabel {};
}  // namespace Kartovel::Models
