/*
 * Cuts a score reply into parts and turns them into rows, dropping a part that fails instead of
 * refusing the whole reply.
 */
#include "services/HighScoreRow.h"

#include "controllers/HerdMemberRecord.h"

std::vector<std::string> HighScoreRow::Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<HighScoreRow> HighScoreRow::Parse(const std::string& row) {
    const std::vector<std::string> f = Split(row, '/');
    if (f.size() < 4) return std::nullopt;
    HighScoreRow r;
    // The pointers follow the order of the fields. The first level that is negative or not a
    // number ends the parse, so "5/-1/3/2" gives nothing.
    int* levels[4] = {&r.spirit, &r.insight, &r.combat, &r.medicine};
    for (int i = 0; i < 4; ++i)
        if (!HerdMemberRecord::ParseInt(f[i], *levels[i]) || *levels[i] < 0) return std::nullopt;
    if (f.size() > 4) r.name = f[4];
    if (f.size() > 5) r.alpha = f[5];
    return r;
}

std::vector<HighScoreRow> HighScoreRow::ParseList(const std::string& reply) {
    std::vector<std::string> parts = Split(reply, ',');
    // Split returns at least one part, so there is something to remove even for an empty reply.
    parts.pop_back();
    std::vector<HighScoreRow> rows;
    for (const std::string& p : parts)
        if (auto r = Parse(p)) rows.push_back(std::move(*r));
    return rows;
}
