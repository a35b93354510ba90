// The tile JSON reader on any text: a tree whose every member and element reads without fault, the same
// whether the fast reader took the text or the lenient one.
#include <cmath>

#include "engine/platform/JsonDocument.h"
#include "fuzz/FuzzTarget.h"

namespace {

size_t walk(const JsonValue& v, int depth) {
    FUZZ_CHECK(depth <= JsonDocument::kMaxDepth + 1);
    size_t nodes = 1;
    (void)v.asDouble();
    (void)v.asFloat();
    (void)v.asInt();
    (void)v.asString();
    (void)v.jsonText();
    size_t i = 0;
    for (const JsonValue child : v) {
        if (v.isObject()) FUZZ_CHECK(v[child.key()].type() != JsonType::Null || child.isNull());
        nodes += walk(child, depth + 1);
        ++i;
    }
    FUZZ_CHECK(i == v.count());
    FUZZ_CHECK(v[v.count()].isNull());
    return nodes;
}

}  // namespace

FUZZ_TARGET(tile_json) {
    const std::string text = Fuzz::Text(data, size);
    const auto doc = JsonDocument::Parse(text);
    FUZZ_CHECK(doc != nullptr);
    FUZZ_CHECK(doc->root().isObject());
    if (!doc->ok()) FUZZ_CHECK(doc->count() == 0);
    const size_t nodes = walk(doc->root(), 0);
    FUZZ_CHECK(nodes <= doc->nodeCount());
    // Whichever of the two readers took the text, the tree is the same to the bit.
    const auto lenient = JsonDocument::ParseLenient(text);
    FUZZ_CHECK(doc->ok() == lenient->ok());
    FUZZ_CHECK(doc->root().jsonText() == lenient->root().jsonText());
}
