#pragma once
// The properties of one per-feature road object (a line, or one part of a multi-line).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/platform/JsonValue.h"

namespace Kartovel::Models {
class Road : public Behaviour {
  public:
    // JSON text of properties "id".
    std::string Id;
    // Properties "kind" as received.
    std::string Kind;
    // The feature's own "type" member.
    std::string Type;
    // Properties "name"; unset when the feature has none.
    std::optional<std::string> Name;
    // Properties "sort_rank", single-rounded and truncated.
    int SortKey = 0;

    // Resets the object's local scale; nothing calls it.
    void Initialize(const JsonValue& feature, const std::vector<Vector3>& points);

    std::string describe() const override;
};
}  // namespace Kartovel::Models
