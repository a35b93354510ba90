#pragma once
// What counts as a tile, on download and on cache read alike: a JSON object holding at least one of
// the asked layers as a feature collection (an object with a "features" array). Anything else (an
// error page, {"error":"quota exceeded"}, a cut-off text) is a failed load: it is never cached, and a
// cached file that fails the rule is dropped and fetched again.
#include <string>
#include <string_view>

class JsonDocument;

namespace Kartovel::Models {
struct TileCheck {
    // Empty when `doc` reads as a tile of `layers` (layer names joined by ",", as the manager's
    // _tileLayers); otherwise why not, for the log. With no layers asked any JSON object will do.
    static std::string Problem(const JsonDocument* doc, std::string_view layers);
};
}  // namespace Kartovel::Models
