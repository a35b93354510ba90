#pragma once
// One row of the high-score table as the score script sends it: "spirit/insight/combat/medicine/name/
// alpha", rows joined by "," with a trailing ",". The script is outside our control, so a row is taken
// only when its four levels are whole numbers; the name and the alpha record may be missing.
#include <optional>
#include <string>
#include <vector>

struct HighScoreRow {
    int spirit = 0;
    int insight = 0;
    int combat = 0;
    int medicine = 0;
    std::string name;   // as sent; the screen filters it before showing or using it
    std::string alpha;  // the owner's alpha record ("|" fields), or ""

    // Nothing for a row whose levels are missing or not whole numbers.
    static std::optional<HighScoreRow> Parse(const std::string& row);
    // The rows of a list reply in order; the text after the last "," is not a row, and rows that do
    // not parse are left out.
    static std::vector<HighScoreRow> ParseList(const std::string& reply);
    // The reply split at every "," (the trailing part included).
    static std::vector<std::string> Split(const std::string& text, char sep);
};
