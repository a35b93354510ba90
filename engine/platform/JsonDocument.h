#pragma once
// A parsed JSON text: an immutable tree that can be built on a worker and handed to the main thread
// as std::shared_ptr<const JsonDocument>. The reader is lenient: comments, trailing commas, NaN and
// Infinity are accepted. It never throws: a text that is not JSON, not an object, or nested deeper than
// kMaxDepth gives a document whose root is an object without members (error() tells why).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonNode.h"
#include "engine/platform/JsonValue.h"

class JsonDocument {
  public:
    static constexpr int kMaxDepth = 256;

    static std::shared_ptr<const JsonDocument> Parse(std::string text);

    JsonValue root() const { return JsonValue(text_.data(), nodes_.data(), nodes_.data() + rootIndex_); }
    JsonValue operator[](std::string_view name) const { return root()[name]; }
    JsonValue operator[](const char* name) const { return root()[name]; }
    bool has(std::string_view name) const { return root().has(name); }
    size_t count() const { return root().count(); }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t nodeCount() const { return nodes_.size(); }

  private:
    friend class JsonBuilder;
    JsonDocument() = default;
    void makeEmpty(std::string why);

    std::string text_;  // the parsed text, its strings decoded in place
    std::vector<JsonNode> nodes_;
    size_t rootIndex_ = 0;
    std::string error_;
};
