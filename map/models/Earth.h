#pragma once
// The properties of one per-feature earth area.
#include <string>

#include "engine/core/Component.h"

namespace Kartovel::Models {
class Earth : public Behaviour {
  public:
    std::string Id;
    std::string Type;
    // Properties "kind" as written in the data (not converted).
    std::string Kind;
    std::string Name;
    // Properties "sort_key" (not "sort_rank", unlike the other layers).
    int SortKey = 0;

    std::string describe() const override;
};
}  // namespace Kartovel::Models
