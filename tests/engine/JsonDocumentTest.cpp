/*
 * Checks that JSON text becomes a tree that can be read without error checks at each step, and
 * that two readers build the same tree. Most tests parse a short literal and look values up
 * through chained names and indexes; refused text still has to give an empty object. The
 * comparison tests parse one text twice, through the usual entry and through the lenient reader
 * alone, then walk both trees side by side until the first difference. Tests over files on disk
 * add the sample tiles to the hand-written cases.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/JsonDocument.h"

namespace {

std::shared_ptr<const JsonDocument> parse(const std::string& text) {
    return JsonDocument::Parse(text);
}

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings and byte order marks as they are on disk, so the parser sees
    // the file's real bytes. A file that can't be opened gives an empty string, which the callers
    // notice because empty text does not parse as ok.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Where two trees differ first ("" when they are the same): kinds, member names and order, string
// bytes, and numbers to the bit.
std::string difference(JsonValue a, JsonValue b, const std::string& at = "$") {
    if (a.type() != b.type()) return at + ": kinds differ";
    // The name is compared for the node itself, and children are paired by index further down. Two
    // objects with the same members in another order therefore differ at the first swapped name.
    if (a.key() != b.key()) return at + ": names differ";
    switch (a.type()) {
        case JsonType::Number:
        case JsonType::Bool: {
            const double x = a.asDouble(), y = b.asDouble();
            // Comparing bytes instead of using == tells -0.0 from 0.0, which == calls equal, and
            // lets two NaNs with the same bits match, which == never does.
            if (std::memcmp(&x, &y, sizeof x) != 0) return at + ": " + a.jsonText() + " vs " + b.jsonText();
            return "";
        }
        case JsonType::String:
            return a.asStringView() == b.asStringView() ? "" : at + ": strings differ";
        case JsonType::Array:
        case JsonType::Object:
            // Counts must agree before the loop, since it runs to a's count and would miss extra
            // children in b.
            if (a.count() != b.count()) return at + ": counts differ";
            for (size_t i = 0; i < a.count(); ++i) {
                // The path grows by one index for each level, so "$/0/2" is the third child of the
                // root's first child. Members appear by position, not by name.
                std::string d = difference(a[i], b[i], at + "/" + std::to_string(i));
                if (!d.empty()) return d;
            }
            return "";
        case JsonType::Null:
            return "";
    }
    return at + ": unknown kind";
}

// Parse (the fast reader, falling back to the lenient one) against the lenient reader alone.
std::string readersDiffer(const std::string& text) {
    auto fast = JsonDocument::Parse(text);
    auto lenient = JsonDocument::ParseLenient(text);
    // Both readers must agree on accepting the text before their trees are worth comparing. When
    // both refuse it, the comparison below still runs, so the trees left by a refusal must match
    // too.
    if (fast->ok() != lenient->ok()) return fast->ok() ? "only the fast reader accepts it" : fast->error();
    return difference(fast->root(), lenient->root());
}

TEST(JsonDocument, ReadsMembersInDocumentOrderAndIndexesArrays) {
    auto doc = parse(R"({"type":"FeatureCollection","features":[
        {"type":"Feature","properties":{"kind":"building","height":12.5,"id":4242,"name":"Hall"},
         "geometry":{"type":"Polygon","coordinates":[[[1,2],[3,4],[5,6],[1,2]]]}},
        {"type":"Feature","properties":{"kind":"park","visible":true,"none":null}}]})");
    ASSERT_TRUE(doc->ok()) << doc->error();
    EXPECT_EQ(doc->count(), 2u);
    JsonValue features = (*doc)["features"];
    ASSERT_TRUE(features.isArray());
    EXPECT_EQ(features.count(), 2u);
    JsonValue props = features[0]["properties"];
    std::vector<std::string> keys;
    // Iterating an object yields its values, and each value carries its own member name in key().
    for (JsonValue m : props) keys.push_back(std::string(m.key()));
    EXPECT_EQ(keys, (std::vector<std::string>{"kind", "height", "id", "name"}));
    EXPECT_EQ(props["kind"].asString(), "building");
    EXPECT_DOUBLE_EQ(props["height"].asDouble(), 12.5);
    EXPECT_EQ(props["id"].asInt(), 4242);
    EXPECT_EQ(props[3].asString(), "Hall");  // members by index too
    JsonValue ring = features[0]["geometry"]["coordinates"][0];
    EXPECT_EQ(ring.count(), 4u);
    // ring[2] is the third point, [5,6], and [1] its second coordinate, so 6 is expected.
    EXPECT_FLOAT_EQ(ring[2][1].asFloat(), 6.0f);
    JsonValue park = features[1]["properties"];
    EXPECT_TRUE(park["visible"].isBool());
    EXPECT_TRUE(park["visible"].asBool());
    // A member holding null is present: has() is true although its value reads the same as a
    // missing one. Only has() tells the two apart.
    EXPECT_TRUE(park.has("none"));
    EXPECT_TRUE(park["none"].isNull());
    EXPECT_FALSE(park.has("height"));
}

TEST(JsonDocument, MissingMembersAndIndexesReadAsNullZeroAndEmpty) {
    auto doc = parse(R"({"a":[1,2],"s":"text","o":{}})");
    // The ways a lookup can fail: an absent name, an index one past the end, a negative index, a
    // name or an index asked of a string, a chain that goes on after the first miss, and a name in
    // an empty object.
    const std::vector<JsonValue> missing = {(*doc)["nope"],  (*doc)["a"][2],
                                            (*doc)["a"][-1], (*doc)["s"]["x"],
                                            (*doc)["s"][0],  (*doc)["nope"]["deeper"][3]["more"],
                                            (*doc)["o"]["x"]};
    for (const JsonValue& v : missing) {
        EXPECT_TRUE(v.isNull());
        EXPECT_EQ(v.asInt(), 0);
        EXPECT_EQ(v.asFloat(), 0.0f);
        EXPECT_EQ(v.asString(), "");
        EXPECT_EQ(v.count(), 0u);
        EXPECT_FALSE(v.has("x"));
        // Equal iterators mean that a range-for over a missing value runs zero times, so callers
        // can loop without a check.
        EXPECT_EQ(v.begin(), v.end());
        EXPECT_EQ(v.jsonText(), "null");
    }
    // Other kinds than numbers read as 0, containers as "".
    EXPECT_EQ((*doc)["s"].asInt(), 0);
    EXPECT_EQ((*doc)["a"].asString(), "");
}

TEST(JsonDocument, LenientTextIsAccepted) {
    const std::vector<std::string> texts = {
        "{\"a\":1, // line comment\n \"b\":2}",
        "{/* block */\"a\":1,\"b\":2}",
        "{\"a\":1,\"b\":2,}",
        "{\"a\":[1,2,],\"b\":2}",
        "{\"a\":NaN,\"b\":Infinity,\"c\":-Infinity}",
        "\xEF\xBB\xBF{\"a\":1,\"b\":2}",
        "  \n{\"a\":1,\"b\":2}\n  ",
    };
    for (const auto& t : texts) {
        auto doc = parse(t);
        EXPECT_TRUE(doc->ok()) << t << ": " << doc->error();
        EXPECT_TRUE(doc->has("a")) << t;
    }
    auto inf = parse("{\"a\":NaN,\"b\":Infinity,\"c\":-Infinity}");
    EXPECT_TRUE(std::isnan((*inf)["a"].asDouble()));
    // Conversion to int has to be defined for values no int can hold: NaN gives 0 and positive
    // infinity stops at the largest int.
    EXPECT_EQ((*inf)["a"].asInt(), 0);
    EXPECT_EQ((*inf)["b"].asInt(), 2147483647);
    EXPECT_EQ((*inf)["c"].jsonText(), "-Infinity");
}

TEST(JsonDocument, TextThatIsNotAnObjectGivesATreeWithoutMembers) {
    // Two kinds of refusal are mixed here: valid JSON whose top level is not an object, such as 42
    // or [1,2,3], and broken text, such as a cut-off member, a missing colon, content after the
    // closing brace, or a high surrogate without its partner.
    const std::vector<std::string> texts = {"",
                                            "not json",
                                            "[1,2,3]",
                                            "42",
                                            "\"str\"",
                                            "null",
                                            "{\"a\":",
                                            "{\"a\" 1}",
                                            "{\"a\":1} x",
                                            "{'a':1}",
                                            "{\"a\":\"\\ud800\"}",
                                            "<html><body>502 Bad Gateway</body></html>"};
    for (const auto& t : texts) {
        auto doc = parse(t);
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->ok()) << t;
        // The root stays an object even after a failure, which is what lets the chained lookup
        // below end in null.
        EXPECT_TRUE(doc->root().isObject()) << t;
        EXPECT_EQ(doc->count(), 0u) << t;
        EXPECT_TRUE((*doc)["buildings"]["features"].isNull()) << t;
    }
}

TEST(JsonDocument, NestingIsBounded) {
    // The outer object counts as the first level, so depth 3 gives {"a":[[]]}: one object and two
    // arrays.
    auto nested = [](int depth) {
        std::string s = "{\"a\":";
        for (int i = 1; i < depth; ++i) s += "[";
        for (int i = 1; i < depth; ++i) s += "]";
        return s + "}";
    };
    EXPECT_TRUE(parse(nested(JsonDocument::kMaxDepth))->ok());
    auto deep = parse(nested(JsonDocument::kMaxDepth + 1));
    EXPECT_FALSE(deep->ok());
    EXPECT_EQ(deep->count(), 0u);
    // A million brackets that are never closed. The text is invalid anyway; what matters is that
    // the parser returns, since one nested call per bracket could run out of stack.
    auto hostile = parse("{\"a\":" + std::string(1000000, '['));
    EXPECT_FALSE(hostile->ok());
}

TEST(JsonDocument, StringsDecodeEveryEscape) {
    // In the raw literal the backslashes reach the parser as written, so it is the parser that
    // decodes them and not the C++ compiler.
    auto doc =
        parse(R"({"s":"q\" b\\ s\/ \b\f\n\r\t \u00e9 \u20ac \ud83d\ude00","z":"a\u0000b","k\u00e9y":1})");
    ASSERT_TRUE(doc->ok()) << doc->error();
    EXPECT_EQ((*doc)["s"].asString(), "q\" b\\ s/ \b\f\n\r\t \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // The length is given as 3 because a view built from the bare literal would stop at the zero
    // byte and hold only "a".
    EXPECT_EQ((*doc)["z"].asStringView(), std::string_view("a\0b", 3));
    EXPECT_TRUE(doc->has("k\xC3\xA9y"));
}

TEST(JsonDocument, NumbersKeepDoublePrecisionAndOfferFloatAndInt) {
    auto doc = parse(R"({"a":[0.1, 1.0000000000000002, -74.01234567890123, 3.99, -3.99, 1e10, 2.5e-300,
                            9007199254740993, -0.0, 1E2]})");
    JsonValue a = (*doc)["a"];
    EXPECT_EQ(a[0].asDouble(), 0.1);
    EXPECT_EQ(a[1].asDouble(), 1.0000000000000002);
    EXPECT_EQ(a[2].asDouble(), -74.01234567890123);
    EXPECT_EQ(a[2].asFloat(), static_cast<float>(-74.01234567890123));
    // Conversion to int drops the fraction toward zero, so 3.99 gives 3 and -3.99 gives -3, with
    // no rounding to 4 or -4.
    EXPECT_EQ(a[3].asInt(), 3);
    EXPECT_EQ(a[4].asInt(), -3);
    // 1e10 is beyond the int range and stops at the largest int instead of wrapping.
    EXPECT_EQ(a[5].asInt(), 2147483647);
    EXPECT_EQ(a[6].asDouble(), 2.5e-300);
    // 9007199254740993 is 2^53 + 1, halfway between two doubles; the tie goes to the even
    // neighbour, 2^53.
    EXPECT_EQ(a[7].asDouble(), 9007199254740992.0);
    EXPECT_EQ(a[9].asInt(), 100);
}

TEST(JsonDocument, JsonTextWritesNumbersPlainlyAndShortest) {
    // Input on the left, expected text on the right. Whole numbers lose their fraction and 1e20 is
    // written out in full, while 1e-7 keeps an exponent of two digits. 0.30000000000000004 needs
    // all its digits, because fewer would read back as another double.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"123456789012", "123456789012"},
        {"5.0", "5"},
        {"1e20", "100000000000000000000"},
        {"-42", "-42"},
        {"0.1", "0.1"},
        {"-0.5", "-0.5"},
        {"12.25", "12.25"},
        {"1e-7", "1e-07"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"true", "true"},
        {"null", "null"},
        {"\"a\\\"b\\n\\u0001\"", "\"a\\\"b\\n\\u0001\""},
        {"[1, 2.5, \"x\", [], {}]", "[1,2.5,\"x\",[],{}]"},
        {"{\"k\" : {\"n\" : 1}}", "{\"k\":{\"n\":1}}"},
    };
    for (const auto& [in, out] : cases) {
        auto doc = parse("{\"v\":" + in + "}");
        ASSERT_TRUE(doc->ok()) << in;
        EXPECT_EQ((*doc)["v"].jsonText(), out) << in;
    }
    // Every number's text reads back as the same number.
    auto doc = parse("{\"v\":[0.1,1.0000000000000002,-74.01234567890123,2.5e-300,1.7976931348623157e308]}");
    for (JsonValue v : (*doc)["v"]) EXPECT_EQ(std::stod(v.jsonText()), v.asDouble()) << v.jsonText();
    EXPECT_EQ((*doc)["v"][0].asString(), "0.1");  // a number's text form
}

TEST(JsonDocument, NumberTextDoesNotFollowTheLocale) {
    // setlocale returns null when a locale is not installed, so the second name is tried only if
    // the first fails.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    auto doc = parse("{\"v\":12.5}");
    // Text and value are both taken while the comma locale is active, and the C locale is put back
    // before any check. Either step could go wrong under such a locale: writing "12,5", or
    // stopping the read at the point and giving 12.
    const std::string text = (*doc)["v"].jsonText();
    const double value = (*doc)["v"].asDouble();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "12.5");
    EXPECT_EQ(value, 12.5);
}

// Strict JSON goes through the fast reader: every such text must read exactly as the lenient one
// reads it, down to signed zeros, huge and tiny numbers and escapes the fast reader refuses.
TEST(JsonDocument, BothReadersGiveTheSameTree) {
    // The number rows sit at the edges of conversion: around 2^53, 2^64 and -2^63, at the largest
    // double, past it with 1e400, and at 2e-324, which is under half the smallest double and
    // rounds to zero. The text with a zero byte is built with its length, 15, since otherwise it
    // would end after the first object.
    const std::vector<std::string> texts = {
        R"({})",
        R"({"a":{},"b":[],"c":[[]],"d":[{}],"":""})",
        R"({"a":1,"a":2,"b":{"a":3}})",
        R"({"s":"q\" b\\ s\/ \b\f\n\r\t \u00e9 \u20ac \ud83d\ude00","z":"a\u0000b","k\u00e9y":"\u0041"})",
        "{\"lone low\":\"\\udc00\",\"utf8\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\",\"del\":\"\x7f\"}",
        R"({"n":[0,-0,0.0,-0.0,-0e0,0e5,1E2,1e+2,1.5e-3,-1.25E-10]})",
        R"({"n":-0})",
        R"({"n":[9007199254740993,18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809]})",
        R"({"n":[123456789012345678901234567890,0.1000000000000000055511151231257827021181583404541015625]})",
        R"({"n":[1e308,1.7976931348623157e308,1e400,-1e400,2.5e-300,4.9e-324,2e-324,1e-400,-1e-400]})",
        R"({"b":[true,false,null],"t":true,"f":false,"z":null})",
        "\xEF\xBB\xBF{\"a\":1}",
        " \t\r\n{\"a\" : [ 1 , 2 ] }\n ",
        R"({"a":1} )",
        R"({"a":1,})",
        R"({"a":NaN})",
        R"({"a":"bad \x escape"})",
        R"({"a":"\ud800"})",
        R"({"a":"\ud800\u0041"})",
        "{\"a\":\"raw\ttab\"}",
        "{\"a\":\"\xff\xfe not utf-8\"}",
        std::string("{\"a\":1}\0{\"b\":2}", 15),
        R"([{"a":1}])",
    };
    for (const std::string& t : texts) EXPECT_EQ(readersDiffer(t), "") << t;

    // Depth: the deepest tree either reader holds, and one level more.
    auto nested = [](int depth) {
        std::string s = "{\"a\":";
        for (int i = 1; i < depth; ++i) s += "[";
        // A negative zero sits at the innermost level, so its sign has to survive the full depth;
        // the bitwise number comparison would show its loss.
        s += "-0";
        for (int i = 1; i < depth; ++i) s += "]";
        return s + "}";
    };
    EXPECT_EQ(readersDiffer(nested(JsonDocument::kMaxDepth)), "");
    EXPECT_EQ(readersDiffer(nested(JsonDocument::kMaxDepth + 1)), "");
    EXPECT_TRUE(parse(nested(JsonDocument::kMaxDepth))->ok());

    // A text read with room past its end, as cache files are, reads the same.
    std::string roomy = R"({"a":[1.5,"x",{"b":null}]})";
    // reserve() raises the capacity only; size and content stay the same, so the trees must match.
    roomy.reserve(roomy.size() + JsonDocument::kReadAhead);
    EXPECT_EQ(difference(JsonDocument::Parse(roomy)->root(), parse(R"({"a":[1.5,"x",{"b":null}]})")->root()),
              "");
}

// Every sample tile reads the same with both readers: all their numbers to the bit.
TEST(JsonDocument, EverySampleTileReadsTheSameWithBothReaders) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    // This iterator throws if the folder is absent, so the bundled tiles are required.
    for (const auto& e : fs::directory_iterator(fs::path(FENWISP_SOURCE_DIR) / "assets" / "16"))
        files.push_back(e.path());
    const char* env = std::getenv("FENWISP_TILE_DATA");
    // The environment variable takes precedence over the default folder. Neither has to exist: the
    // calls below report through ec instead of throwing, and an error just ends the search.
    const fs::path shared = env ? env : "/work/shared/data/tiles";
    std::error_code ec;
    if (fs::is_directory(shared, ec))
        for (auto it = fs::recursive_directory_iterator(shared, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Without a minimum, an empty list would let the loop below pass without comparing anything.
    ASSERT_GE(files.size(), 25u);
    for (const fs::path& f : files) {
        const std::string text = readFile(f);
        auto doc = parse(text);
        ASSERT_TRUE(doc->ok()) << f << ": " << doc->error();
        EXPECT_GT(doc->count(), 0u) << f;
        EXPECT_EQ(readersDiffer(text), "") << f;
    }
}

TEST(JsonDocument, DuplicateMemberReadsAsTheFirst) {
    auto doc = parse(R"({"a":1,"a":2})");
    // Lookup by name stops at the first of two equal names, yet both stay in the tree, so count()
    // is 2 and the second can still be reached by index.
    EXPECT_EQ((*doc)["a"].asInt(), 1);
    EXPECT_EQ(doc->count(), 2u);
}

TEST(JsonDocument, ReadsARealTile) {
    const std::filesystem::path file = std::filesystem::path(FENWISP_SOURCE_DIR) /
                                       "../shared/data/tiles/nyc-lower-manhattan/16/19295/24640.json";
    // The tile lies outside the source folder, so its absence skips the test instead of failing
    // it.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "tile data not present";
    auto doc = JsonDocument::Parse(readFile(file));
    ASSERT_TRUE(doc->ok()) << doc->error();
    for (const char* layer : {"buildings", "roads", "landuse", "water"}) {
        JsonValue features = (*doc)[layer]["features"];
        EXPECT_TRUE(features.isArray()) << layer;
    }
    JsonValue roads = (*doc)["roads"]["features"];
    // This has to be an assertion that ends the test: with no roads, roads[0] would read as null
    // and the checks below would fail with less telling messages.
    ASSERT_GT(roads.count(), 0u);
    JsonValue first = roads[0];
    EXPECT_EQ(first["type"].asString(), "Feature");
    EXPECT_FALSE(first["properties"]["kind"].asString().empty());
    EXPECT_TRUE(first["geometry"]["coordinates"].isArray());
}

}  // namespace
