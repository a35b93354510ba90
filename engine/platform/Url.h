#pragma once
// Small URL helpers: form encoding for POST bodies, the host of an address, and masking of key
// values so that addresses can be logged without their secrets.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Form fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

class Url {
  public:
    // application/x-www-form-urlencoded: unreserved characters (A-Z a-z 0-9 - . _ ~) stay, a space
    // becomes "+", every other byte becomes %XX (upper-case hex).
    static std::string encodeComponent(std::string_view text);
    // "name=value&name=value" in field order.
    static std::string encodeForm(const HttpForm& fields);
    // The host of "scheme://[user@]host[:port]/...", lower-cased; "" when there is none.
    static std::string host(std::string_view url);
    // The address with the values of the query parameters "key", "api_key" and "apikey" (any case)
    // replaced by "***". Use it for every address that is logged or traced.
    static std::string masked(std::string_view url);
};
