/*
 * Turns the nodes of a parsed JSON tree into values, text and iteration without changing or
 * copying the tree. Each view carries three pointers: the text, the node array and its own node.
 * Lookups go from a node's span to its children, which lie side by side, and hand out new views
 * with the same text and array. A failed lookup gives a view of one shared null node, so chained
 * lookups need no test in between. Writing walks the same spans recursively.
 */
#include "engine/platform/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Its zero key offset and length, with the empty text of a default JsonValue, make key() return ""
// instead of reading elsewhere.
const JsonNode& nullNode() {
    static const JsonNode n = [] {
        JsonNode x;
        x.number = 0;
        x.set(JsonType::Null, 0, 0);
        return x;
    }();
    return n;
}

void writeNumber(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buf[400];  // the largest double written out in fixed notation has 309 digits
    std::to_chars_result r;
    // Whole values are forced into fixed notation, so 1e21 comes out as 1 and 21 zeros; 0.1 takes
    // the shortest form, "0.1".
    if (v == std::trunc(v))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void writeString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative, pass the c < 0x20
        // test and index hex out of bounds.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

JsonValue::JsonValue() : text_(""), nodes_(&nullNode()), node_(&nullNode()) {}

// A linear scan in document order, so the first of several equal names wins. Lengths are compared
// first, which keeps memcmp inside both names.
const JsonNode* JsonValue::find(std::string_view name) const {
    if (!isObject()) return nullptr;
    for (size_t i = 0, n = node_->span[1]; i < n; ++i) {
        const JsonNode* c = child(i);
        if (c->keyLength() == name.size() && std::memcmp(text_ + c->keyOffset, name.data(), name.size()) == 0)
            return c;
    }
    return nullptr;
}

bool JsonValue::has(std::string_view name) const {
    return find(name) != nullptr;
}

JsonValue JsonValue::operator[](std::string_view name) const {
    const JsonNode* c = find(name);
    return c ? JsonValue(text_, nodes_, c) : JsonValue();
}

JsonValue JsonValue::operator[](size_t index) const {
    if (index >= count()) return JsonValue();
    return JsonValue(text_, nodes_, child(index));
}

int JsonValue::asInt() const {
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined. 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    const double v = std::trunc(asDouble());
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string_view JsonValue::asStringView() const {
    if (!isString()) return {};
    return std::string_view(text_ + node_->span[0], node_->span[1]);
}

std::string JsonValue::asString() const {
    switch (type()) {
        case JsonType::String:
            return std::string(asStringView());
        case JsonType::Number:
        case JsonType::Bool:
            return jsonText();
        default:
            return {};
    }
}

std::string JsonValue::jsonText() const {
    std::string out;
    write(out);
    return out;
}

void JsonValue::write(std::string& out) const {
    switch (type()) {
        case JsonType::Null:
            out += "null";
            break;
        case JsonType::Bool:
            out += node_->number != 0 ? "true" : "false";
            break;
        case JsonType::Number:
            writeNumber(out, node_->number);
            break;
        case JsonType::String:
            writeString(out, asStringView());
            break;
        case JsonType::Array:
        case JsonType::Object: {
            const bool object = isObject();
            out += object ? '{' : '[';
            for (size_t i = 0, n = node_->span[1]; i < n; ++i) {
                if (i) out += ',';
                JsonValue c(text_, nodes_, child(i));
                if (object) {
                    writeString(out, c.key());
                    out += ':';
                }
                c.write(out);
            }
            out += object ? '}' : ']';
            break;
        }
    }
}

JsonValue::Iterator JsonValue::begin() const {
    // Without children both ends are node_ itself, so a loop over a scalar or an empty array ends
    // at once.
    return Iterator(text_, nodes_, count() ? child(0) : node_);
}
JsonValue::Iterator JsonValue::end() const {
    return Iterator(text_, nodes_, count() ? child(0) + count() : node_);
}
