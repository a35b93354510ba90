// A herd text as the save or a pvp bot holds it: every field of every record read by the rules that
// never fail, within the field's range, and the text written back unchanged.
#include <algorithm>
#include <cmath>

#include "controllers/HerdMemberRecord.h"
#include "fuzz/FuzzTarget.h"

namespace {

using R = HerdMemberRecord;

struct Range {
    int field, lowest, highest;
};
// Within these no later step or sum on a read value overflows.
constexpr Range kRanges[] = {
    {R::Species, 1, 49},   {R::Level, 1, 100},        {R::Captures, 0, 9999},   {R::Victories, 0, 9999},
    {R::Stars, 1, 5},      {R::Distance, 0, 9999},    {R::AnimalColour, 0, 23}, {R::SpiritColour, 0, 23},
    {R::Sticker, 0, 9999}, {R::StickerColour, 0, 23}, {R::LevelUps, 0, 100},
};

}  // namespace

FUZZ_TARGET(herd_records) {
    const std::string text = Fuzz::Text(data, size);
    const auto records = R::SplitHerd(text);
    for (const std::string& record : records) {
        FUZZ_CHECK(!record.empty());
        const auto fields = R::SplitFields(record);
        FUZZ_CHECK(R::SplitFields(R::JoinFields(fields)).size() >=
                   std::min(fields.size(), static_cast<size_t>(R::kFieldCount)));
        for (const Range& r : kRanges) {
            const int v = R::Int(fields, r.field);
            FUZZ_CHECK(v >= r.lowest && v <= r.highest);
        }
        for (int f = 0; f < R::kFieldCount; ++f) {
            (void)R::Int(fields, f);
            (void)R::Text(fields, f);
        }
        const float health = R::HealthValue(fields);
        FUZZ_CHECK(std::isfinite(health) && health >= 0 && health <= 1e9f && health == std::trunc(health));
        FUZZ_CHECK(R::NumberText(health).size() < 64);
        // Health as the herd writes it back reads the same.
        auto written = fields;
        written.resize(std::max(written.size(), static_cast<size_t>(R::Health + 1)));
        written[R::Health] = R::HealthText(health);
        FUZZ_CHECK(R::HealthValue(written) == health);
    }
    FUZZ_CHECK(R::SplitHerd(R::JoinHerd(records)) == records);
}
