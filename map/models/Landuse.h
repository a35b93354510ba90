#pragma once
// One per-feature landuse area. When it starts it takes its final name from its kind, which game code
// classifies raycast hits by: a green kind gives "landuse greenZone <Kind>" and stays drawn a little
// above the ground; any other kind gives "landuse <Kind>", is lifted less and not drawn, but keeps its
// collider.
#include <string>

#include "engine/core/Component.h"
#include "map/helpers/LanduseKind.h"

namespace Kartovel::Models {
class Landuse : public Behaviour {
  public:
    std::string Id;
    std::string Type;
    Enums::LanduseKind Kind = Enums::LanduseKind::Unknown;
    std::string Name;
    int SortKey = 0;
    // The member name of Kind, set at start.
    std::string zone;

    void Start() override;

    // Whether a kind's member name is one of the 28 green kinds.
    static bool IsGreenZone(const std::string& zone);

    std::string describe() const override;
};
}  // namespace Kartovel::Models
