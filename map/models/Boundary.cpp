/*
 * Describes a boundary as "<Kind> <Id>"; with both left empty the text is a single space.
 */
#include "map/models/Boundary.h"

namespace Kartovel::Models {

std::string Boundary::describe() const {
    return Kind + " " + Id;
}

}  // namespace Kartovel::Models
