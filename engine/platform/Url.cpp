/*
 * Builds and takes apart URL text by plain string slicing, with no state and no network access. It
 * encodes form fields into name=value pairs, picks out the host, and blanks the values of key
 * parameters so that a URL can be shown. Malformed input gives an empty or partial result, not an
 * error.
 */
#include "engine/platform/Url.h"

#include <cctype>

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Ignores case but compares the whole name: "API_KEY" matches, "keyword" does not.
bool secretName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "key" || lower == "api_key" || lower == "apikey";
}

}  // namespace

std::string Url::encodeComponent(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2 + 4);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            // Form encoding: a space becomes "+", so a real "+" has to go out as %2B, which the
            // branch below does.
            out += '+';
        } else {
            out += '%';
            // Works byte by byte, so a UTF-8 "é" becomes %C3%A9. The unsigned type keeps the
            // shifted value within 0 to 15.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Url::encodeForm(const HttpForm& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field adds at least "=", so this test holds even after a field with an empty name
        // and value.
        if (!out.empty()) out += '&';
        out += encodeComponent(name);
        out += '=';
        out += encodeComponent(value);
    }
    return out;
}

std::string Url::host(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "";
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {  // [v6 address]:port
        const size_t close = rest.find(']');
        rest = close == std::string_view::npos ? rest.substr(1) : rest.substr(1, close - 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    std::string out;
    for (char c : rest) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Url::masked(std::string_view url) {
    const size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const size_t fragment = url.find('#', query);
    const size_t end = fragment == std::string_view::npos ? url.size() : fragment;
    std::string out(url.substr(0, query + 1));
    size_t pos = query + 1;
    // pos may equal end, which covers an empty query or a trailing "&"; pos then moves past end
    // and the loop stops. "h?key=1&q=2#f" becomes "h?key=***&q=2#f".
    while (pos <= end) {
        size_t amp = url.find('&', pos);
        if (amp == std::string_view::npos || amp > end) amp = end;
        std::string_view param = url.substr(pos, amp - pos);
        const size_t eq = param.find('=');
        if (eq != std::string_view::npos && secretName(param.substr(0, eq))) {
            out += param.substr(0, eq + 1);
            out += "***";
        } else {
            out += param;
        }
        if (amp < end) out += '&';
        pos = amp + 1;
    }
    out += url.substr(end);
    return out;
}
