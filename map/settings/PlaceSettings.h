#pragma once
// A place label style.
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "map/helpers/PlaceType.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
class PlaceSettings : public BaseSetting {
  public:
    Enums::PlaceType Type = Enums::PlaceType::Unknown;
    ::Color Color = ::Color(1, 1, 1, 1);
    // Font name; empty: none.
    std::string Font;
    std::int32_t FontSize = 16;
    ::Color OutlineColor = ::Color(0, 0, 0, 1);
};
}  // namespace Kartovel::Models::Settings
