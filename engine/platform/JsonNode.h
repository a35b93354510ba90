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
    uint32_t keyOffset;   // the member name, when the node is a member of an object
    uint32_t keyAndType;  // the name's length in the low 24 bits, the JsonType in the high 8

    JsonType type() const { return static_cast<JsonType>(keyAndType >> 24); }
    uint32_t keyLength() const { return keyAndType & 0xFFFFFF; }
    void set(JsonType t, uint32_t nameOffset, uint32_t nameLength) {
        keyOffset = nameOffset;
        keyAndType = nameLength | static_cast<uint32_t>(t) << 24;
    }
};
static_assert(sizeof(JsonNode) == 16, "JsonNode is meant to stay compact");
