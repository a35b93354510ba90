/*
 * Labels a road by kind and id, for example "highway 42"; Initialize ignores both its arguments.
 */
#include "map/models/Road.h"

#include "engine/core/Transform.h"

namespace Kartovel::Models {

void Road::Initialize(const JsonValue& /*feature*/, const std::vector<Vector3>& /*points*/) {
    transform()->localScale = Vector3(1, 1, 1);
}

std::string Road::describe() const {
    return Kind + " " + Id;
}

}  // namespace Kartovel::Models
