/*
 * Builds an area's text label, for example "earth 12".
 */
#include "map/models/Earth.h"

namespace Kartovel::Models {

std::string Earth::describe() const {
    return Kind + " " + Id;
}

}  // namespace Kartovel::Models
