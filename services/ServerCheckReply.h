#pragma once
// The check script's reply: text fields joined by "|":
//   0 server version, 1 and 2 not read, 3 news, 4 event kind, 5 event setting,
//   6 (optional) wild animals per map spawner, 7 (optional) map pickups per map spawner.
// A field that is empty leaves its target as it is, so each value is optional. A reply is usable only
// with at least six fields and with every number field that is present and not empty a decimal whole
// number; a reply that is not usable is applied not at all.
#include <optional>
#include <string>
#include <vector>

struct ServerCheckReply {
    std::vector<std::string> fields;  // the text split at "|", empty fields kept
    std::optional<int> version;
    std::optional<std::string> news;
    std::optional<int> eventType;
    std::optional<int> eventSetting;
    std::optional<int> enemyToSpawn;
    std::optional<int> partsToSpawn;

    static constexpr int kMinFields = 6;

    // The usable reply, or nullopt with the reason in `why` (when given).
    static std::optional<ServerCheckReply> Parse(const std::string& text, std::string* why = nullptr);
    // Splits at every "|"; "a||b" gives three fields and "" gives one empty field.
    static std::vector<std::string> Split(const std::string& text);
    // A decimal whole number that fits 32 bits: an optional "-" or "+" and digits, blanks (spaces,
    // tabs, line ends) around it allowed, as the script may end its reply with a line end.
    static std::optional<int> ParseNumber(const std::string& field);
};
