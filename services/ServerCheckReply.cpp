/*
 * Turns the text of a server reply into typed optional values, or into a refusal with a reason.
 * Parse splits the text once and then works on the pieces: it checks their count, sends the
 * numeric ones through ParseNumber and takes the news last. No state is kept between calls, so a
 * caller holds either a finished result or nullopt.
 */
#include "services/ServerCheckReply.h"

#include <cstdint>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string> ServerCheckReply::Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // A closing "|" still yields a last, empty field: for "a|" start ends at 2, the length of the
    // text, where substr gives "".
    for (;;) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

std::optional<int> ServerCheckReply::ParseNumber(const std::string& field) {
    size_t a = 0, b = field.size();
    while (a < b && isBlank(field[a])) ++a;
    while (b > a && isBlank(field[b - 1])) --b;
    // Blanks were trimmed at the ends only, so the sign must touch its digits: "- 5" is refused at
    // the space. A lone sign or all blanks leaves a == b.
    bool negative = false;
    if (a < b && (field[a] == '-' || field[a] == '+')) negative = field[a++] == '-';
    if (a == b) return std::nullopt;
    int64_t value = 0;
    for (size_t i = a; i < b; ++i) {
        char c = field[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit value. One
        // past INT32_MAX passes here because -2147483648 is legal; without the minus the range
        // check below refuses it.
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<ServerCheckReply> ServerCheckReply::Parse(const std::string& text, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<ServerCheckReply> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    ServerCheckReply r;
    r.fields = Split(text);
    if (static_cast<int>(r.fields.size()) < kMinFields)
        return refuse("it has " + std::to_string(r.fields.size()) + " fields, fewer than " +
                      std::to_string(kMinFields));

    // Every number is checked before anything is taken, so a bad field spoils the whole reply.
    struct NumberField {
        size_t index;
        std::optional<int> ServerCheckReply::*target;
    };
    const NumberField numbers[] = {{0, &ServerCheckReply::version},
                                   {4, &ServerCheckReply::eventType},
                                   {5, &ServerCheckReply::eventSetting},
                                   {6, &ServerCheckReply::enemyToSpawn},
                                   {7, &ServerCheckReply::partsToSpawn}};
    for (const NumberField& n : numbers) {
        // Fields 6 and 7 may be absent, hence the size test. A field of blanks alone is not empty
        // and refuses the reply.
        if (n.index >= r.fields.size() || r.fields[n.index].empty()) continue;
        std::optional<int> v = ParseNumber(r.fields[n.index]);
        if (!v) return refuse("field " + std::to_string(n.index) + " is not a whole number");
        r.*(n.target) = v;
    }
    if (!r.fields[3].empty()) r.news = r.fields[3];
    return r;
}
