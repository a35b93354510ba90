/*
 * Copies the game's global values in staticV to the preference store and back, one key per index.
 * crypt writes a value and encrypt reads it, both finding the field through numberField and the
 * key through keyOf. loadGame runs the whole load in a fixed order: herd, numbers, limits that
 * depend on levels, names, name filter. Loaded numbers are checked twice, first against a fixed
 * range and then against the loaded levels.
 */
#include "services/SaveLoad.h"

#include <charconv>

#include "controllers/Brain.h"
#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/Censor.h"
#include "services/staticV.h"

namespace {

// `from` must not be empty, or the search would never move on; the callers here pass "|", "{}" and
// the letter groups.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    std::string out;
    size_t pos = 0;
    for (size_t hit = s.find(from); hit != std::string::npos; hit = s.find(from, pos)) {
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// The staticV field of a numeric saved value index; null for index 1, 14 and unknown indices.
int* numberField(int index) {
    // crypt, encrypt and keyOf all rely on this one table. A new number needs a case here, a range
    // in loadRange unless it is a 1 or 2 switch, and an index that the loop in loadGame reaches.
    switch (index) {
        case 2:
            return &staticV::herdMax;
        case 3:
            return &staticV::spiritEnergy;
        case 4:
            return &staticV::spiritEnergyMax;
        case 5:
            return &staticV::spiritXP;
        case 6:
            return &staticV::spiritLevel;
        case 7:
            return &staticV::insightXP;
        case 8:
            return &staticV::insightLevel;
        case 9:
            return &staticV::combatXP;
        case 10:
            return &staticV::combatLevel;
        case 11:
            return &staticV::medicineXP;
        case 12:
            return &staticV::medicineLevel;
        case 13:
            return &staticV::volumeStatus;
        case 15:
            return &staticV::bloom;
        case 16:
            return &staticV::ssao;
        case 17:
            return &staticV::dof;
        case 18:
            return &staticV::aa;
        case 19:
            return &staticV::tutorialStatus;
        default:
            return nullptr;
    }
}

// Both ends belong to the range.
struct Range {
    int lo, hi;
};

// The range a loaded number is held to on its own; the values that depend on the spirit level or a
// skill's level are held to those once the whole save is in (clampToLevels).
Range loadRange(int index) {
    switch (index) {
        case 2:  // herd maximum: from its initial 10 (it only grows) to the highest reward limit
            return {10, Brain::herdMaxOverallFor(Brain::kSpiritLevelCap)};
        case 3:
            return {0, Brain::spiritEnergyMaxFor(Brain::kSpiritLevelCap)};
        case 4:
            return {Brain::spiritEnergyMaxFor(1), Brain::spiritEnergyMaxFor(Brain::kSpiritLevelCap)};
        case 5:
            // A level needs ten times its number in experience, so the widest limit is that of the
            // highest level; clampToLevels narrows it afterwards.
            return {0, Brain::kSpiritLevelCap * 10};
        case 6:
            return {1, Brain::kSpiritLevelCap};
        case 7:
        case 9:
        case 11:
            return {0, Brain::kSkillLevelCap * 10};
        case 8:
        case 10:
        case 12:
            return {1, Brain::kSkillLevelCap};
        case 13:
            return {0, 3};
        case 19:
            return {0, 1};
        default:  // 15 to 18: 1 on, 2 off
            return {1, 2};
    }
}

// Brings a loaded value within `hi` and `lo`, with one warning line when it was outside.
void holdTo(int index, int& field, int lo, int hi) {
    // The old value is kept for the warning. With experience 85 at level 7 the upper end is 70, so
    // the field becomes 70 and the log names both numbers.
    const int was = field;
    if (field < lo) field = lo;
    if (field > hi) field = hi;
    if (field != was)
        Debug::LogWarning("saved value " + std::to_string(index) + " is " + std::to_string(was) +
                          ", out of range; loaded as " + std::to_string(field));
}

}  // namespace

std::string SaveLoad::keyOf(int index) {
    // Index 1 is text and has no number field, so it is let through by hand. Index 14 and unknown
    // ones give an empty key.
    if (index != 1 && !numberField(index)) return {};
    // The number is padded to two digits: index 2 gives "fenwispsave02" and index 15 gives
    // "fenwispsave15".
    std::string n = std::to_string(index);
    return "fenwispsave" + (n.size() < 2 ? "0" + n : n);
}

std::string SaveLoad::scramble(const std::string& decimal) {
    std::string out;
    // Digit by digit, "105" becomes "quizofen" and "-3" becomes "-xar".
    for (char c : decimal) {
        if (c >= '0' && c <= '9')
            out += kDigitGroups[c - '0'];
        else
            out += c;
    }
    return out;
}

std::string SaveLoad::unscramble(const std::string& text) {
    std::string s = text;
    // No group's first letter occurs later in any group, so a match can't straddle two neighbours:
    // "quizofen" turns into "qui0fen", "10fen" and then "105". Keep this property in mind before
    // touching the groups. Digits already in the text pass through unchanged.
    for (int d = 0; d < 10; ++d) replaceAll(s, kDigitGroups[d], std::string(1, static_cast<char>('0' + d)));
    return s;
}

std::optional<int> SaveLoad::parseInt32(const std::string& decimal) {
    const char* first = decimal.data();
    const char* last = first + decimal.size();
    size_t digitsAt = (!decimal.empty() && decimal[0] == '-') ? 1 : 0;
    // Catches both the empty text and a lone minus sign.
    if (decimal.size() == digitsAt) return std::nullopt;
    for (size_t i = digitsAt; i < decimal.size(); ++i)
        if (decimal[i] < '0' || decimal[i] > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The characters are known to be digits here, so this refuses what doesn't fit: "2147483648"
    // gives nothing, while "007" gives 7.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

void SaveLoad::crypt(int status) {
    const std::string key = keyOf(status);
    if (status == 1) {
        encryptString = staticV::herdsString;
        // The separator is swapped in the working text only, so staticV::herdsString keeps its
        // "|".
        replaceAll(encryptString, "|", "{}");
        PlayerPrefs::SetString(key, encryptString);
    } else if (int* field = numberField(status)) {
        encryptString = scramble(std::to_string(*field));
        PlayerPrefs::SetString(key, encryptString);
    }
    PlayerPrefs::Save();
}

void SaveLoad::encrypt(int status) {
    if (status == 1) {
        encryptString = PlayerPrefs::GetString(keyOf(1), "");
        replaceAll(encryptString, "{}", "|");
        // A missing or empty entry leaves the herd in memory as it was, and loadGame then decides
        // by that field.
        if (!encryptString.empty()) staticV::herdsString = encryptString;
        return;
    }
    int* field = numberField(status);
    if (!field) return;
    encryptString = unscramble(PlayerPrefs::GetString(keyOf(status), ""));
    // A value that was never stored keeps the field's present number, without a warning.
    if (encryptString.empty()) return;
    // An edited or foreign store may hold anything; such a value counts as missing.
    if (auto value = parseInt32(encryptString)) {
        *field = *value;
        // This range doesn't look at other values, because the level a number depends on may not
        // be loaded yet.
        const Range r = loadRange(status);
        holdTo(status, *field, r.lo, r.hi);
    } else
        Debug::LogWarning("saved value " + std::to_string(status) + " is not a number; kept " +
                          std::to_string(*field));
}

void SaveLoad::loadGame() {
    encrypt(1);
    if (staticV::herdsString.empty()) {
        Debug::Log("no herd save");
        return;
    }
    // Index 14 has no field.
    for (int n = 2; n <= 19; ++n)
        if (n != 14) encrypt(n);
    // This has to follow the loop: spirit experience (5) and energy (3) are read before the spirit
    // level (6) that limits them.
    clampToLevels();
    loadOther();
    Censor* filter = censor.get();
    if (!filter) {
        Debug::LogWarning("SaveLoad has no name filter; loaded names are not filtered");
        return;
    }
    // The filter has a single working field, so each name is put in, filtered and taken out before
    // the next. Only the names in memory change here; the store keeps its text until saveOther
    // runs.
    filter->inputField = staticV::herdName;
    staticV::herdName = filter->checkWords(1);
    filter->inputField = staticV::playerName;
    staticV::playerName = filter->checkWords(1);
}

void SaveLoad::clampToLevels() {
    // Experience never exceeds its level's need; energy and the herd maximum stay within what the
    // spirit level gives.
    holdTo(5, staticV::spiritXP, 0, staticV::spiritLevel * 10);
    holdTo(7, staticV::insightXP, 0, staticV::insightLevel * 10);
    holdTo(9, staticV::combatXP, 0, staticV::combatLevel * 10);
    holdTo(11, staticV::medicineXP, 0, staticV::medicineLevel * 10);
    holdTo(3, staticV::spiritEnergy, 0, Brain::spiritEnergyMaxFor(staticV::spiritLevel));
    // The lower end stays the fixed one; only the upper end follows the spirit level.
    const Range herd = loadRange(2);
    holdTo(2, staticV::herdMax, herd.lo, Brain::herdMaxOverallFor(staticV::spiritLevel));
}

void SaveLoad::loadOther() {
    staticV::herdName = PlayerPrefs::GetString(kHerdNameKey, "");
    staticV::playerName = PlayerPrefs::GetString(kPlayerNameKey, "");
}

void SaveLoad::saveOther() {
    PlayerPrefs::SetString(kHerdNameKey, staticV::herdName);
    PlayerPrefs::SetString(kPlayerNameKey, staticV::playerName);
    PlayerPrefs::Save();
}
