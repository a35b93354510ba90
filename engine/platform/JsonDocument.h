#pragma once
// A parsed JSON text: an immutable tree that can be built on a worker and handed to the main thread
// as std::shared_ptr<const JsonDocument>. The reader is lenient: comments, trailing commas, NaN and
// Infinity are accepted. It never throws: a text that is not JSON, not an object, or nested deeper than
// kMaxDepth gives a document whose root is an object without members (error() tells why).
//
// Strict JSON (every tile the service sends) goes through a fast validating parser; only a text that
// parser refuses is read again by the lenient one. Both give the same tree for any JSON text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonNode.h"
#include "engine/platform/JsonValue.h"

class JsonDocument {
  public:
    static constexpr int kMaxDepth = 256;
    // A text with this much spare capacity past its end is parsed without a copy.
    static constexpr size_t kReadAhead = 64;

    static std::shared_ptr<const JsonDocument> Parse(std::string text);
    // The lenient reader alone, which Parse falls back to; for checks that both readers agree.
    static std::shared_ptr<const JsonDocument> ParseLenient(std::string text);

    JsonValue root() const { return JsonValue(text_.data(), nodes_.get(), nodes_.get() + rootIndex_); }
    JsonValue operator[](std::string_view name) const { return root()[name]; }
    JsonValue operator[](const char* name) const { return root()[name]; }
    bool has(std::string_view name) const { return root().has(name); }
    size_t count() const { return root().count(); }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t nodeCount() const { return nodeCount_; }

  private:
    struct FreeNodes {
        void operator()(JsonNode* p) const;
    };
    JsonDocument() = default;
    static std::shared_ptr<JsonDocument> Make();
    void makeEmpty(std::string why);
    bool adoptNodes(const std::vector<JsonNode>& nodes);
    bool readStrict(std::string& text);
    void readLenient(std::string text);

    // Every string and member name, decoded; nodes hold offsets into it.
    std::string text_;
    // Allocated with malloc, so that the fast reader can give back what it did not use in place.
    std::unique_ptr<JsonNode[], FreeNodes> nodes_;
    size_t nodeCount_ = 0;
    size_t rootIndex_ = 0;
    std::string error_;
};
