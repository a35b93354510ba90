/*
 * Describes a water object in one line: Kind "lake" and Id "7" give "lake 7".
 */
#include "map/models/Water.h"

namespace Kartovel::Models {

std::string Water::describe() const {
    return Kind + " " + Id;
}

}  // namespace Kartovel::Models
