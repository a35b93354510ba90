#include "map/models/Plugin.h"

namespace Kartovel::Models::Plugins {

void Plugin::Create(Tile* /*tile*/) {}

}  // namespace Kartovel::Models::Plugins
