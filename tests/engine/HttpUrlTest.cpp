/*
 * Compares the URL helpers with tables of input and expected text: form encoding, the host taken
 * from an address, and the masking of key values before an address is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Url.h"

namespace {

TEST(HttpUrl, FormEncodingKeepsUnreservedAndWritesSpaceAsPlus) {
    // The zero byte and newline are built with an explicit length, because a plain literal would
    // end at the zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"&=?/#%", "%26%3D%3F%2F%23%25"},
        {"é", "%C3%A9"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Url::encodeComponent(in), out) << in;
    // Pairs keep their order, and a repeated name is written twice, not merged.
    EXPECT_EQ(Url::encodeForm({{"b", "2"}, {"a", "1 1"}, {"b", ""}}), "b=2&a=1+1&b=");
}

TEST(HttpUrl, HostOfAnAddress) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://Example.COM/path?x=1", "example.com"},
        {"https://user:pw@host.test:8443/", "host.test"},
        {"http://127.0.0.1:5000", "127.0.0.1"},
        {"http://[::1]:80/x", "::1"},
        {"http://h?x", "h"},
        {"no scheme", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Url::host(in), out) << in;
}

TEST(HttpUrl, MaskedHidesKeyValuesOnly) {
    // Parameter names match as a whole and in either case, and just within the query: "monkey" and
    // a path containing "key=" stay as they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://t/x.json?api_key=SECRET", "https://t/x.json?api_key=***"},
        {"https://t/x?a=1&key=SECRET&b=2", "https://t/x?a=1&key=***&b=2"},
        {"https://t/x?API_KEY=SECRET#frag", "https://t/x?API_KEY=***#frag"},
        {"https://t/x?apikey=S&monkey=banana", "https://t/x?apikey=***&monkey=banana"},
        {"https://t/key=notquery", "https://t/key=notquery"},
        {"https://t/x?", "https://t/x?"},
        {"https://t/x?text=key", "https://t/x?text=key"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Url::masked(in), out) << in;
}

}  // namespace
