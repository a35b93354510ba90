#include "engine/platform/JsonDocument.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>

namespace {
// RapidJSON reports misuse through this macro; in a release build the default does nothing and reads
// garbage instead, so it throws here and the parse below turns that into an empty document.
struct RapidJsonAssert : std::exception {
    const char* what() const noexcept override { return "JSON reader assertion"; }
};
}  // namespace
#define RAPIDJSON_ASSERT(x)                \
    do {                                   \
        if (!(x)) throw RapidJsonAssert(); \
    } while (0)
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {
// Numbers come as their text and are converted with std::from_chars, which rounds correctly (as the
// full-precision flag asks, and is no slower than RapidJSON's own full-precision path.
constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseCommentsFlag |
                            rapidjson::kParseTrailingCommasFlag | rapidjson::kParseNanAndInfFlag |
                            rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNumbersAsStringsFlag;
constexpr uint32_t kMaxKeyLength = (1u << 24) - 1;

}  // namespace

// SAX handler: nodes wait on a stack until their container closes, then move to the document's node
// array as one contiguous run.
class JsonBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonBuilder> {
  public:
    JsonBuilder(JsonDocument& doc, std::vector<JsonNode>& stack, std::vector<uint32_t>& frames)
        : doc_(doc), base_(doc.text_.data()), stack_(stack), frames_(frames) {
        stack_.clear();
        frames_.clear();
    }

    bool Null() { return push(JsonType::Null, 0.0); }
    bool Bool(bool b) { return push(JsonType::Bool, b ? 1.0 : 0.0); }
    bool Int(int i) { return push(JsonType::Number, static_cast<double>(i)); }
    bool Uint(unsigned u) { return push(JsonType::Number, static_cast<double>(u)); }
    bool Int64(int64_t i) { return push(JsonType::Number, static_cast<double>(i)); }
    bool Uint64(uint64_t u) { return push(JsonType::Number, static_cast<double>(u)); }
    bool Double(double d) { return push(JsonType::Number, d); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        double d = 0;
        const auto r = std::from_chars(s, s + length, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the double range: a huge magnitude reads as infinity, a tiny one as zero.
            d = std::strtod(std::string(s, length).c_str(), nullptr);
        } else if (r.ec != std::errc() || r.ptr != s + length) {
            return false;
        }
        return push(JsonType::Number, d);
    }
    bool String(const char* s, rapidjson::SizeType length, bool copy) {
        if (copy) return false;  // in-place parsing always hands out pointers into the text
        JsonNode& n = open(JsonType::String);
        n.span[0] = static_cast<uint32_t>(s - base_);
        n.span[1] = length;
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) {
        if (copy || length > kMaxKeyLength) return false;
        keyOffset_ = static_cast<uint32_t>(s - base_);
        keyLength_ = length;
        return true;
    }
    bool StartObject() { return startContainer(JsonType::Object); }
    bool StartArray() { return startContainer(JsonType::Array); }
    bool EndObject(rapidjson::SizeType) { return endContainer(); }
    bool EndArray(rapidjson::SizeType) { return endContainer(); }

    // Moves the root into the node array; false when the text held no object.
    bool finish() {
        if (stack_.size() != 1 || stack_[0].type != static_cast<uint32_t>(JsonType::Object)) return false;
        stack_[0].keyOffset = 0;
        stack_[0].keyLength = 0;
        doc_.rootIndex_ = doc_.nodes_.size();
        doc_.nodes_.push_back(stack_[0]);
        return true;
    }
    bool tooDeep() const { return tooDeep_; }

  private:
    JsonNode& open(JsonType type) {
        stack_.emplace_back();
        JsonNode& n = stack_.back();
        n.keyOffset = keyOffset_;
        n.keyLength = keyLength_;
        n.type = static_cast<uint32_t>(type);
        keyOffset_ = 0;
        keyLength_ = 0;
        return n;
    }
    bool push(JsonType type, double value) {
        open(type).number = value;
        return true;
    }
    bool startContainer(JsonType type) {
        if (frames_.size() >= static_cast<size_t>(JsonDocument::kMaxDepth)) {
            tooDeep_ = true;
            return false;
        }
        JsonNode& n = open(type);
        n.span[0] = 0;
        n.span[1] = 0;
        frames_.push_back(static_cast<uint32_t>(stack_.size()));
        return true;
    }
    bool endContainer() {
        const size_t first = frames_.back();
        frames_.pop_back();
        const size_t count = stack_.size() - first;
        if (doc_.nodes_.size() + count > std::numeric_limits<uint32_t>::max()) return false;
        JsonNode& container = stack_[first - 1];
        container.span[0] = static_cast<uint32_t>(doc_.nodes_.size());
        container.span[1] = static_cast<uint32_t>(count);
        doc_.nodes_.insert(doc_.nodes_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(first),
                           stack_.end());
        stack_.resize(first);
        return true;
    }

    JsonDocument& doc_;
    const char* base_;
    std::vector<JsonNode>& stack_;
    std::vector<uint32_t>& frames_;
    uint32_t keyOffset_ = 0;
    uint32_t keyLength_ = 0;
    bool tooDeep_ = false;
};

void JsonDocument::makeEmpty(std::string why) {
    JsonNode n;
    n.span[0] = 0;
    n.span[1] = 0;
    n.keyOffset = 0;
    n.keyLength = 0;
    n.type = static_cast<uint32_t>(JsonType::Object);
    text_.clear();
    nodes_.clear();
    rootIndex_ = 0;
    try {
        nodes_.push_back(n);  // capacity is there unless nothing was ever reserved
        nodes_.shrink_to_fit();
        text_.shrink_to_fit();
        error_ = why.empty() ? "not a JSON object" : std::move(why);
    } catch (...) {
        error_.clear();
    }
}

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string text) {
    // Handed out when memory is too short for even an empty document.
    static const std::shared_ptr<const JsonDocument> fallback = [] {
        std::shared_ptr<JsonDocument> d(new JsonDocument());
        d->makeEmpty("out of memory");
        return d;
    }();
    std::shared_ptr<JsonDocument> doc;
    try {
        doc.reset(new JsonDocument());
    } catch (...) {
        return fallback;
    }
    try {
        if (text.size() >= std::numeric_limits<uint32_t>::max()) {
            doc->makeEmpty("text too long");
            return doc;
        }
        doc->text_ = std::move(text);
        // Scratch space reused between parses on the same thread.
        thread_local std::vector<JsonNode> stack;
        thread_local std::vector<uint32_t> frames;
        doc->nodes_.reserve(doc->text_.size() / 12 + 4);

        char* start = doc->text_.data();
        if (doc->text_.size() >= 3 && static_cast<unsigned char>(start[0]) == 0xEF &&
            static_cast<unsigned char>(start[1]) == 0xBB && static_cast<unsigned char>(start[2]) == 0xBF)
            start += 3;  // a UTF-8 byte-order mark, as some editors write
        JsonBuilder builder(*doc, stack, frames);
        rapidjson::InsituStringStream stream(start);
        rapidjson::Reader reader;
        const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
        if (result.IsError()) {
            doc->makeEmpty(builder.tooDeep() ? "nested too deeply"
                                             : std::string(rapidjson::GetParseError_En(result.Code())) +
                                                   " at offset " + std::to_string(result.Offset()));
        } else if (!builder.finish()) {
            doc->makeEmpty("not a JSON object");
        }
        if (stack.capacity() > (1u << 16)) {  // do not keep a huge scratch stack alive on the thread
            std::vector<JsonNode>().swap(stack);
        }
    } catch (const std::exception& e) {
        doc->makeEmpty(e.what());
    } catch (...) {
        doc->makeEmpty("JSON reader failure");
    }
    return doc;
}
