/*
 * Hands composite formatting on to the shared Extensions helper; no message lookup happens here.
 */
#include "map/helpers/SerializableCollections/SR.h"

#include "map/helpers/Extensions.h"

namespace SerializableCollections {

std::string SR::Format(const std::string& f, const std::vector<std::string>& args) {
    return Kartovel::Helpers::Extensions::FormatTexts(f, args);
}

}  // namespace SerializableCollections
