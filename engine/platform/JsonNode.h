#pragma once
// One node of a parsed JSON tree, 16 bytes. Strings point into the document's text; the children of
// an array or object lie next to one another in the document's node array, so an index is O(1).
#include <cstdint>

enum class JsonType : uint8_t { Null, Bool, Number, String, Array, Object };

struct JsonNode {
    union {
        double number;     // Number; Bool as 0 or 1
        uint32_t span[2];  // String: offset and length in the text; Array/Object: first child, count
    };
    uint32_t keyOffset;  // the member name, when the node is a member of an object
    uint32_t keyLength : 24;
    uint32_t type : 8;  // a JsonType
};
static_assert(sizeof(JsonNode) == 16, "JsonNode is meant to stay compact");
