#pragma once
// A boundary style: material and half-width of the strip.
#include <memory>

#include "engine/render/Material.h"
#include "map/helpers/BoundaryType.h"
#include "map/settings/BaseSetting.h"

class BoundarySettings : public BaseSetting {
  public:
    std::shared_ptr<::Material> Material;
    Kartovel::Models::Enums::BoundaryType Type = Kartovel::Models::Enums::BoundaryType::Unknown;
    float Width = 2.0f;
};
