#pragma once
// Marks a few fixed places with a large sphere, each on the one tile that holds it.
#include <vector>

#include "map/helpers/Vector2d.h"
#include "map/models/Plugin.h"

namespace Kartovel::Models::Plugins {
class CustomObjectPlugin : public Plugin {
  public:
    // (latitude, longitude) in degrees.
    std::vector<Helpers::VectorD::Vector2d> _customObjects;

    CustomObjectPlugin();
    void Create(Tile* tile) override;
};
}  // namespace Kartovel::Models::Plugins
