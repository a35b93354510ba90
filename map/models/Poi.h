#pragma once
// The icon of a point of interest, made by PoiFactory.
#include "map/models/MapLabel.h"

namespace Kartovel::Models {
class Poi : public MapLabel {};
}  // namespace Kartovel::Models
