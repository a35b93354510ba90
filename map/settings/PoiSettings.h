#pragma once
// A point-of-interest style: the icon drawn for the kind.
#include <memory>

#include "engine/render/Texture2D.h"
#include "map/helpers/PoiType.h"
#include "map/settings/BaseSetting.h"

namespace Kartovel::Models::Settings {
using PoiType = ::Assets::Kartovel::Models::Enums::PoiType;

class PoiSettings : public BaseSetting {
  public:
    PoiType Type = PoiType::Unknown;
    std::shared_ptr<Texture2D> Sprite;
};
}  // namespace Kartovel::Models::Settings
