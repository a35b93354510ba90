#pragma once
// The properties of one per-feature water object.
#include <string>

#include "engine/core/Component.h"

namespace Kartovel::Models {
class Water : public Behaviour {
  public:
    std::string Id;
    std::string Type;
    // Properties "kind" as written in the data (not converted).
    std::string Kind;
    std::string Name;
    int SortKey = 0;

    std::string describe() const override;
};
}  // namespace Kartovel::Models
