#pragma once
// Base of the components that build something on every tile. The tile manager collects them from the
// map root and its children and calls Create once per tile, on the main thread, after the tile's Data
// is set.
#include "engine/core/Component.h"

namespace Kartovel::Models {
class Tile;
}

namespace Kartovel::Models::Plugins {
class Plugin : public Behaviour {
  public:
    virtual void Create(Tile* tile);
};
}  // namespace Kartovel::Models::Plugins
