/*
 * Turns herd text into records and fields and back, and reads numbers out of fields that may hold
 * anything. SplitHerd and SplitFields cut the text, Int and HealthValue read a field through
 * ParseInt and its fallback, and Set, JoinFields and JoinHerd build the text again. No state is
 * kept between calls: the field vector is what a caller carries from step to step, and a field's
 * place in it is its meaning.
 */
#include "controllers/HerdMemberRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

struct Range {
    long long lo, hi;
};

constexpr long long kAny = std::numeric_limits<int>::max();

Range rangeOf(int field) {
    switch (field) {
        case HerdMemberRecord::Species:
            return {1, 49};
        case HerdMemberRecord::Level:
            return {1, 100};
        case HerdMemberRecord::Captures:
        case HerdMemberRecord::Victories:
            return {0, 9999};
        case HerdMemberRecord::Stars:
            return {1, 5};
        case HerdMemberRecord::Distance:
            return {0, 9999};
        case HerdMemberRecord::AnimalColour:
        case HerdMemberRecord::SpiritColour:
        case HerdMemberRecord::StickerColour:
            // Past either end of the table the colour is black, as 0 and 23 are.
            return {0, 23};
        case HerdMemberRecord::Sticker:
            // An index past the sticker list shows no sticker.
            return {0, 9999};
        case HerdMemberRecord::LevelUps:
            return {0, 100};
        default:
            // The whole int range, so Int clamps nothing for a field without a case here, Health
            // among them; HealthValue does its own clamping.
            return {-kAny - 1, kAny};
    }
}

// Strips spaces and tabs only; a text of nothing else becomes empty.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::vector<std::string> HerdMemberRecord::SplitHerd(const std::string& herdText) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t slash = herdText.find('/', start);
        std::string piece =
            herdText.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Places count only the records kept: "/a//b/" gives a at 0 and b at 1.
        if (!piece.empty()) out.push_back(std::move(piece));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

std::string HerdMemberRecord::JoinHerd(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records) out += r + "/";
    // Each record brought its own "/", so the last one goes. An empty herd has none to remove, and
    // pop_back on an empty string would be undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

// Unlike SplitHerd this keeps empty pieces, since dropping one would shift every later field:
// "8||3" gives "8", "" and "3". An empty record gives one empty field.
std::vector<std::string> HerdMemberRecord::SplitFields(const std::string& record) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = record.find('|', start);
        if (bar == std::string::npos) {
            out.push_back(record.substr(start));
            return out;
        }
        out.push_back(record.substr(start, bar - start));
        start = bar + 1;
    }
}

std::string HerdMemberRecord::JoinFields(const std::vector<std::string>& fields) {
    std::string out;
    // Writes 13 fields whatever comes in: a 12-field record gains an empty level-up count, which
    // Int reads as 1, and fields past the last are dropped.
    for (int i = 0; i < kFieldCount; ++i) {
        if (i) out += "|";
        out += Text(fields, i);
    }
    return out;
}

bool HerdMemberRecord::ParseInt(const std::string& text, int& out) {
    std::string t = trimmed(text);
    size_t at = 0;
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        at = 1;
    }
    if (at >= t.size()) return false;
    // from_chars takes a minus sign of its own, so without this check "--5" would pass as 5.
    for (size_t i = at; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data() + at, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    // The sign is applied in 64 bits: 2147483648 does not fit an int, but its negative does.
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    // `out` is written only on success; on failure the caller's value stands.
    out = static_cast<int>(v);
    return true;
}

int HerdMemberRecord::Fallback(int field) {
    switch (field) {
        case Species:
            return kFallbackSpecies;
        case Level:
        case Stars:
        case Health:
        case AnimalColour:
        case SpiritColour:
        case StickerColour:
        case LevelUps:
            return 1;
        default:
            return 0;
    }
}

int HerdMemberRecord::Int(const std::vector<std::string>& fields, int field) {
    int v = 0;
    if (field < 0 || field >= static_cast<int>(fields.size()) || !ParseInt(fields[field], v))
        return Fallback(field);
    const Range r = rangeOf(field);
    // Clamping would turn species 60 into 49, a different animal, so it reads as 8 instead. The
    // other fields clamp: level 250 reads as 100 and level 0 as 1.
    if (field == Species && (v < r.lo || v > r.hi)) return kFallbackSpecies;
    if (v < r.lo) return static_cast<int>(r.lo);
    if (v > r.hi) return static_cast<int>(r.hi);
    return v;
}

float HerdMemberRecord::HealthValue(const std::vector<std::string>& fields) {
    const std::string t = trimmed(Text(fields, Health));
    int whole = 0;
    if (ParseInt(t, whole)) return whole < 0 ? 0.0f : static_cast<float>(std::min(whole, 1000000000));
    // strtod reads nothing from an empty text and returns 0, and the end check below would accept
    // that, so the empty case is settled here.
    if (t.empty()) return static_cast<float>(Fallback(Health));
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Trailing characters ("9x") and the forms "inf" and "nan", which strtod accepts, fall back to
    // 1. A whole number too big for an int also gets this far: "3000000000" is finite and is then
    // capped at 1e9.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return static_cast<float>(Fallback(Health));
    if (v < 0) return 0.0f;
    if (v > 1e9) return 1e9f;
    return static_cast<float>(std::trunc(v));
}

std::string HerdMemberRecord::Text(const std::vector<std::string>& fields, int field) {
    return field >= 0 && field < static_cast<int>(fields.size()) ? fields[field] : std::string();
}

void HerdMemberRecord::Set(std::vector<std::string>& fields, int field, const std::string& text) {
    if (field < 0) return;
    // Setting field 12 of a 12-field record grows it to 13; a longer record is never cut.
    if (static_cast<int>(fields.size()) <= field) fields.resize(field + 1);
    fields[field] = text;
}

std::string HerdMemberRecord::NumberText(float value) {
    if (!std::isfinite(value)) return "0";
    // Below 2e9 a whole value prints all its digits. Others go to to_chars, which picks the
    // shorter notation, so 3e9 becomes "3e+09".
    if (value == std::trunc(value) && std::fabs(value) < 2e9f)
        return std::to_string(static_cast<long long>(value));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string HerdMemberRecord::HealthText(float value) {
    // This and the cap below come before the cast, because converting NaN or a value too large for
    // the integer type is undefined.
    if (!std::isfinite(value) || value < 0) return "0";
    if (value > 1e9f) value = 1e9f;
    return std::to_string(static_cast<long long>(value));
}

std::string HerdMemberRecord::DefaultRecord() {
    // A chicken at level 1 with 3 stars and half of its base health, as a first choice writes it.
    return "8|1|0|0||3|0|5|1|1|0|0|1";
}

// The bounds follow the list lengths: 50 templates allow species 1 to 49 as entry 0 holds none,
// while 20 stickers allow 0 to 19.
std::vector<HerdMemberRecord::Limit> HerdMemberRecord::PublishedLimits(int speciesTemplates, int stickers) {
    // A species without a template and a sticker without a material read as the fallbacks the
    // published forms name (8 and 1); a count of gold stars above 5 reads as 3, not 5.
    return {
        {Species, 1, speciesTemplates - 1, kFallbackSpecies},
        {Level, 1, 100, 100},
        {Captures, 0, 9999, 9999},
        {Victories, 0, 9999, 9999},
        {Stars, 1, 5, 3},
        {Distance, 0, 9999, 9999},
        {Health, 0, 999, 999},
        {AnimalColour, 1, 23, 1},
        {SpiritColour, 1, 23, 1},
        {Sticker, 0, stickers - 1, 1},
        {StickerColour, 0, 23, 1},
        {LevelUps, 0, 100, 100},
    };
}
