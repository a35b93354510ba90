#include "engine/platform/JsonDocument.h"

#include <simdjson.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
// A worker keeps its parser's buffers between tiles, but not those grown for an unusually large text.
constexpr size_t kKeepParserCapacity = size_t(8) << 20;
static_assert(JsonDocument::kReadAhead >= simdjson::SIMDJSON_PADDING);

JsonNode emptyObject() {
    JsonNode n;
    n.span[0] = 0;
    n.span[1] = 0;
    n.set(JsonType::Object, 0, 0);
    return n;
}

size_t byteOrderMark(const std::string& text) {
    return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
                   static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF
               ? 3
               : 0;
}

// The fast parser reads the integer "-0" as 0; the lenient one keeps the sign, as strtod does.
bool hasNegativeZeroInteger(std::string_view s) {
    for (size_t i = s.find("-0"); i != std::string_view::npos; i = s.find("-0", i + 1)) {
        const char next = i + 2 < s.size() ? s[i + 2] : ' ';
        if (!((next >= '0' && next <= '9') || next == '.' || next == 'e' || next == 'E')) return true;
    }
    return false;
}

}  // namespace

void JsonDocument::FreeNodes::operator()(JsonNode* p) const {
    std::free(p);
}

// SAX handler of the lenient reader: nodes wait on a stack until their container closes, then move to
// the output as one contiguous run.
class JsonBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonBuilder> {
  public:
    JsonBuilder(const char* base, std::vector<JsonNode>& out, std::vector<JsonNode>& stack,
                std::vector<uint32_t>& frames)
        : base_(base), out_(out), stack_(stack), frames_(frames) {
        out_.clear();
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

    // Moves the root to the end of the output and gives its index; -1 when the text held no object.
    int64_t finish() {
        if (stack_.size() != 1 || stack_[0].type() != JsonType::Object) return -1;
        stack_[0].set(JsonType::Object, 0, 0);
        out_.push_back(stack_[0]);
        return static_cast<int64_t>(out_.size() - 1);
    }
    bool tooDeep() const { return tooDeep_; }

  private:
    JsonNode& open(JsonType type) {
        stack_.emplace_back();
        JsonNode& n = stack_.back();
        n.set(type, keyOffset_, keyLength_);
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
        if (out_.size() + count > std::numeric_limits<uint32_t>::max()) return false;
        JsonNode& container = stack_[first - 1];
        container.span[0] = static_cast<uint32_t>(out_.size());
        container.span[1] = static_cast<uint32_t>(count);
        out_.insert(out_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(first), stack_.end());
        stack_.resize(first);
        return true;
    }

    const char* base_;
    std::vector<JsonNode>& out_;
    std::vector<JsonNode>& stack_;
    std::vector<uint32_t>& frames_;
    uint32_t keyOffset_ = 0;
    uint32_t keyLength_ = 0;
    bool tooDeep_ = false;
};

// Turns the fast parser's tape into nodes in one pass over it. The tape gives each container's element
// count up front, so a container's children get their contiguous slots at once and every node is
// written where it stays. Strings keep their offsets into the parser's string buffer, which is then
// copied whole. Only texts shorter than kMaxKeyLength come here, so no count, length or offset can
// overflow a node.
class JsonTapeReader {
  public:
    JsonTapeReader(const uint64_t* tape, const uint8_t* strings, JsonNode* nodes)
        : tape_(tape), strings_(strings), nodes_(nodes) {}

    // False when the tree is nested too deeply or the tape holds something unknown. The root is an
    // object (the caller checked).
    bool read(size_t& nodeCount) {
        // Locals, not members, so that the compiler keeps them in registers across node stores.
        const uint64_t* const tape = tape_;
        const uint8_t* const strings = strings_;
        uint32_t lastString = 0, lastLength = 0;
        // The string of tape word w: its offset past its 4-byte length in the buffer, and that length.
        auto string = [&](uint64_t w, uint32_t& length) {
            const auto at = static_cast<uint32_t>(w & kPayload);
            std::memcpy(&length, strings + at, sizeof length);
            lastString = at + 4;
            lastLength = length;
            return at + 4;
        };
        struct Open {
            JsonNode* next;  // the container's next child slot
            bool object;
        };
        Open open[JsonDocument::kMaxDepth];
        int depth = 0;
        size_t used = 1;
        bool zeroInteger = false;
        JsonNode* next = nodes_;  // the root's slot
        bool object = false;
        for (uint32_t i = 1;;) {
            uint64_t w = tape[i];
            char t = static_cast<char>(w >> 56);
            uint32_t keyOffset = 0, keyLength = 0;
            if (object) {
                if (t == '}') {
                    ++i;
                    if (--depth == 0) break;
                    next = open[depth].next;
                    object = open[depth].object;
                    continue;
                }
                keyOffset = string(w, keyLength);
                w = tape[++i];
                t = static_cast<char>(w >> 56);
            } else {
                // Coordinates are most of a tile: runs of doubles in arrays.
                while (t == 'd') {
                    JsonNode& n = *next++;
                    std::memcpy(&n.number, &tape[i + 1], sizeof n.number);
                    n.set(JsonType::Number, 0, 0);
                    i += 2;
                    w = tape[i];
                    t = static_cast<char>(w >> 56);
                }
                if (t == ']') {
                    ++i;
                    if (--depth == 0) break;
                    next = open[depth].next;
                    object = open[depth].object;
                    continue;
                }
            }
            JsonNode& n = *next++;
            switch (t) {
                case '{':
                case '[': {
                    const auto count = static_cast<uint32_t>((w >> 32) & 0xFFFFFF);
                    n.span[0] = static_cast<uint32_t>(used);
                    n.span[1] = count;
                    n.set(t == '{' ? JsonType::Object : JsonType::Array, keyOffset, keyLength);
                    if (depth == JsonDocument::kMaxDepth) return false;
                    open[depth].next = next;
                    open[depth].object = object;
                    ++depth;
                    next = nodes_ + used;
                    used += count;
                    object = t == '{';
                    i += 1;
                    break;
                }
                case 'd':
                    std::memcpy(&n.number, &tape[i + 1], sizeof n.number);
                    n.set(JsonType::Number, keyOffset, keyLength);
                    i += 2;
                    break;
                case '"':
                    n.span[0] = string(w, n.span[1]);
                    n.set(JsonType::String, keyOffset, keyLength);
                    i += 1;
                    break;
                case 'l': {
                    const auto v = static_cast<int64_t>(tape[i + 1]);
                    zeroInteger |= v == 0;
                    n.number = static_cast<double>(v);
                    n.set(JsonType::Number, keyOffset, keyLength);
                    i += 2;
                    break;
                }
                case 'u':
                    n.number = static_cast<double>(tape[i + 1]);
                    n.set(JsonType::Number, keyOffset, keyLength);
                    i += 2;
                    break;
                case 't':
                case 'f':
                    n.number = t == 't' ? 1.0 : 0.0;
                    n.set(JsonType::Bool, keyOffset, keyLength);
                    i += 1;
                    break;
                case 'n':
                    n.number = 0;
                    n.set(JsonType::Null, keyOffset, keyLength);
                    i += 1;
                    break;
                default:
                    return false;
            }
        }
        nodeCount = used;
        stringBytes_ = lastString ? lastString + lastLength + 1 : 0;
        zeroInteger_ = zeroInteger;
        return true;
    }
    // The used part of the string buffer: strings are stored in tape order, so the last one ends it.
    size_t stringBytes() const { return stringBytes_; }
    bool sawZeroInteger() const { return zeroInteger_; }

  private:
    static constexpr uint64_t kPayload = (uint64_t(1) << 56) - 1;

    const uint64_t* tape_;
    const uint8_t* strings_;
    JsonNode* nodes_;
    size_t stringBytes_ = 0;
    bool zeroInteger_ = false;
};

std::shared_ptr<JsonDocument> JsonDocument::Make() {
    return std::shared_ptr<JsonDocument>(new JsonDocument());
}

void JsonDocument::makeEmpty(std::string why) {
    text_.clear();
    text_.shrink_to_fit();
    rootIndex_ = 0;
    nodeCount_ = 0;
    nodes_.reset(static_cast<JsonNode*>(std::malloc(sizeof(JsonNode))));
    if (!nodes_) throw std::bad_alloc();
    nodes_[0] = emptyObject();
    nodeCount_ = 1;
    try {
        error_ = why.empty() ? "not a JSON object" : std::move(why);
    } catch (...) {
        error_.clear();
    }
}

bool JsonDocument::adoptNodes(const std::vector<JsonNode>& nodes) {
    nodes_.reset(static_cast<JsonNode*>(std::malloc(sizeof(JsonNode) * nodes.size())));
    if (!nodes_) return false;
    std::memcpy(static_cast<void*>(nodes_.get()), nodes.data(), sizeof(JsonNode) * nodes.size());
    nodeCount_ = nodes.size();
    return true;
}

bool JsonDocument::readStrict(std::string& text) {
    thread_local simdjson::dom::parser parser;
    const size_t skip = byteOrderMark(text);
    // The parser reads a little past the end; without that room it copies the text into its own buffer.
    const bool copy = text.capacity() - text.size() < kReadAhead;
    simdjson::dom::element root;
    const bool parsed = !parser.parse(text.data() + skip, text.size() - skip, copy).get(root) &&
                        root.type() == simdjson::dom::element_type::OBJECT;
    bool done = false;
    if (parsed) {
        const simdjson::dom::document& d = parser.doc;
        const uint64_t* tape = d.tape.get();
        // Every node takes at least one tape word, and the first word holds the tape's length.
        const size_t words = static_cast<uint32_t>(tape[0]);
        std::unique_ptr<JsonNode[], FreeNodes> nodes(
            static_cast<JsonNode*>(std::malloc(sizeof(JsonNode) * words)));
        if (!nodes) throw std::bad_alloc();
        JsonTapeReader reader(tape, d.string_buf.get(), nodes.get());
        size_t count = 0;
        if (reader.read(count) && !(reader.sawZeroInteger() && hasNegativeZeroInteger(text))) {
            // Shrinking in place: the tail was never touched.
            if (auto* fitted = static_cast<JsonNode*>(std::realloc(nodes.get(), sizeof(JsonNode) * count))) {
                (void)nodes.release();
                nodes.reset(fitted);
            }
            text_.assign(reinterpret_cast<const char*>(d.string_buf.get()), reader.stringBytes());
            nodes_ = std::move(nodes);
            nodeCount_ = count;
            rootIndex_ = 0;
            done = true;
        }
    }
    if (parser.capacity() > kKeepParserCapacity) parser = simdjson::dom::parser();
    return done;
}

void JsonDocument::readLenient(std::string text) {
    if (text.size() >= std::numeric_limits<uint32_t>::max()) {
        makeEmpty("text too long");
        return;
    }
    text_ = std::move(text);
    // Scratch space reused between parses on the same thread.
    thread_local std::vector<JsonNode> stack;
    thread_local std::vector<uint32_t> frames;
    std::vector<JsonNode> out;
    out.reserve(text_.size() / 12 + 4);

    char* start = text_.data() + byteOrderMark(text_);  // a UTF-8 byte-order mark, as some editors write
    JsonBuilder builder(text_.data(), out, stack, frames);
    rapidjson::InsituStringStream stream(start);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (stack.capacity() > (1u << 16)) {  // do not keep a huge scratch stack alive on the thread
        std::vector<JsonNode>().swap(stack);
    }
    if (result.IsError()) {
        makeEmpty(builder.tooDeep() ? "nested too deeply"
                                    : std::string(rapidjson::GetParseError_En(result.Code())) +
                                          " at offset " + std::to_string(result.Offset()));
        return;
    }
    const int64_t root = builder.finish();
    if (root < 0) {
        makeEmpty("not a JSON object");
        return;
    }
    if (!adoptNodes(out)) throw std::bad_alloc();
    rootIndex_ = static_cast<size_t>(root);
}

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string text) {
    try {
        std::shared_ptr<JsonDocument> doc = Make();
        if (text.size() < kMaxKeyLength && doc->readStrict(text)) return doc;
    } catch (...) {
        // The lenient reader below decides, as it would without the fast one.
    }
    return ParseLenient(std::move(text));
}

std::shared_ptr<const JsonDocument> JsonDocument::ParseLenient(std::string text) {
    // Handed out when memory is too short for even an empty document.
    static const std::shared_ptr<const JsonDocument> fallback = [] {
        std::shared_ptr<JsonDocument> d = Make();
        d->makeEmpty("out of memory");
        return d;
    }();
    std::shared_ptr<JsonDocument> doc;
    try {
        doc = Make();
    } catch (...) {
        return fallback;
    }
    try {
        doc->readLenient(std::move(text));
    } catch (const std::exception& e) {
        try {
            doc->makeEmpty(e.what());
        } catch (...) {
            return fallback;
        }
    } catch (...) {
        try {
            doc->makeEmpty("JSON reader failure");
        } catch (...) {
            return fallback;
        }
    }
    return doc;
}
