#pragma once
// A read-only view of one node of a JsonDocument; valid while the document lives. Reading never
// fails: a missing member or index gives a null value, and a null value reads as 0, "" and empty.
// Numbers are held in double precision and offered as float and int too.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/platform/JsonNode.h"

class JsonValue {
  public:
    JsonValue();  // null
    JsonValue(const char* text, const JsonNode* nodes, const JsonNode* node)
        : text_(text), nodes_(nodes), node_(node) {}

    JsonType type() const { return node_->type(); }
    bool isNull() const { return type() == JsonType::Null; }
    bool isBool() const { return type() == JsonType::Bool; }
    bool isNumber() const { return type() == JsonType::Number; }
    bool isString() const { return type() == JsonType::String; }
    bool isArray() const { return type() == JsonType::Array; }
    bool isObject() const { return type() == JsonType::Object; }

    // Members of an object or elements of an array; 0 for anything else.
    size_t count() const { return isArray() || isObject() ? node_->span[1] : 0; }
    bool has(std::string_view name) const;
    // The first member of that name; null when there is none or this is not an object.
    JsonValue operator[](std::string_view name) const;
    JsonValue operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    JsonValue operator[](const std::string& name) const { return (*this)[std::string_view(name)]; }
    // The element (or member, in document order) at that index; null when out of range.
    JsonValue operator[](size_t index) const;
    JsonValue operator[](int index) const {
        return index < 0 ? JsonValue() : (*this)[static_cast<size_t>(index)];
    }
    // The member name of this value, when it is a member of an object; "" otherwise.
    std::string_view key() const { return std::string_view(text_ + node_->keyOffset, node_->keyLength()); }

    // A number's value; true reads as 1; anything else as 0.
    double asDouble() const { return isNumber() || isBool() ? node_->number : 0.0; }
    float asFloat() const { return static_cast<float>(asDouble()); }
    // Truncated toward zero and held to the int range; NaN reads as 0.
    int asInt() const;
    bool asBool() const { return asDouble() != 0.0; }
    // A string's text (escapes decoded); a number or bool as its JSON text; "" for anything else.
    std::string asString() const;
    // A string's text without a copy; "" for anything else.
    std::string_view asStringView() const;
    // The value written as compact JSON: whole numbers as plain digits, other numbers as the shortest
    // text that reads back the same, strings quoted and escaped, "null" for a null value.
    std::string jsonText() const;

    class Iterator {
      public:
        Iterator(const char* text, const JsonNode* nodes, const JsonNode* at)
            : text_(text), nodes_(nodes), at_(at) {}
        JsonValue operator*() const { return JsonValue(text_, nodes_, at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++at_;
            return old;
        }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

      private:
        const char* text_;
        const JsonNode* nodes_;
        const JsonNode* at_;
    };
    // The elements of an array or the members of an object (each member's name is its key()).
    Iterator begin() const;
    Iterator end() const;

  private:
    const JsonNode* find(std::string_view name) const;
    const JsonNode* child(size_t i) const { return nodes_ + node_->span[0] + i; }
    void write(std::string& out) const;

    const char* text_;
    const JsonNode* nodes_;
    const JsonNode* node_;
};
