#pragma once
// The properties of one per-feature boundary line. The objects of the single lines of a multi-line
// boundary leave them empty.
#include <string>

#include "engine/core/Component.h"

namespace Kartovel::Models {
class Boundary : public Behaviour {
  public:
    std::string Id;
    // Properties "kind" as written in the data.
    std::string Kind;
    std::string Type;
    std::string Name;
    int SortKey = 0;

    std::string describe() const override;
};
}  // namespace Kartovel::Models
