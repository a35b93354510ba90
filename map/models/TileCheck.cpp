/*
 * Decides whether parsed text counts as a tile by walking the comma-joined layer names until one
 * is found as a feature collection.
 */
#include "map/models/TileCheck.h"

#include "engine/platform/JsonDocument.h"

namespace Kartovel::Models {

std::string TileCheck::Problem(const JsonDocument* doc, std::string_view layers) {
    if (!doc) return "no tree";
    if (!doc->ok()) return "not a JSON object: " + doc->error();
    if (layers.empty()) return {};
    std::string_view rest = layers;
    for (;;) {
        const size_t comma = rest.find(',');
        // For the last name comma is npos, and substr then takes all that is left.
        const std::string_view layer = rest.substr(0, comma);
        const JsonValue member = (*doc)[layer];
        // One match is enough: for "roads,water" a reply holding just water passes.
        if (member.isObject() && member["features"].isArray()) return {};
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return "none of the layers " + std::string(layers) + " is there";
}

}  // namespace Kartovel::Models
