#pragma once
// One match of the place search: where it lies and how the service names it.
#include <string>

#include "engine/math/Vector.h"

namespace Kartovel::Helpers::Search {
class SearchData {
  public:
    // x longitude, y latitude, degrees.
    Vector2 coordinates;
    // The service's display label of the place.
    std::string label;

  private:
    // Kept with stored results; nothing reads it.
    std::string url = "https://raster-tiles.example.com/";
};
}  // namespace Kartovel::Helpers::Search
