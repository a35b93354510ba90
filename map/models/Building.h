#pragma once
// The properties of one per-feature building. When it starts, a named building takes its name
// ("building <Name>"; unnamed ones keep "building <id>") and every building gets a mesh collider over
// its mesh.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Kartovel::Models {
class Building : public Behaviour {
  public:
    // JSON text of properties "id".
    std::string Id;
    // The member name of the style's kind; the same text as Kind.
    std::string Type;
    std::string Kind;
    // Properties "name"; unset when the feature has none.
    std::optional<std::string> Name;
    // Not set by the building factories.
    std::string LanduseKind;
    int SortKey = 0;

    void Start() override;
    std::string describe() const override;
};
}  // namespace Kartovel::Models
