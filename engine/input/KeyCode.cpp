/*
 * Converts between key codes and their names. The name table and the enum expand from the same
 * list, so a code's value is its index in the table and a new key needs adding only there.
 */
#include "engine/input/KeyCode.h"

#include <cctype>

namespace {
const char* const kNames[] = {
#define FENWISP_KEY_NAME(k) #k,
    FENWISP_KEYCODES(FENWISP_KEY_NAME)
#undef FENWISP_KEY_NAME
};

// The cast to unsigned char matters: std::tolower is undefined for negative char values.
std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Alias {
    const char* name;
    KeyCode key;
};
// Names here must be lower case, as they are compared with the lowered input.
const Alias kAliases[] = {
    {"up", KeyCode::UpArrow},           {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},       {"right", KeyCode::RightArrow},
    {"enter", KeyCode::Return},         {"esc", KeyCode::Escape},
    {"shift", KeyCode::LeftShift},      {"ctrl", KeyCode::LeftControl},
    {"control", KeyCode::LeftControl},  {"alt", KeyCode::LeftAlt},
    {"del", KeyCode::Delete},           {"back", KeyCode::Backspace},
    {"leftctrl", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl},
};
}  // namespace

const char* KeyCodeName(KeyCode k) {
    int i = static_cast<int>(k);
    // Count itself is refused too, since the table has no entry for it.
    if (i < 0 || i >= static_cast<int>(KeyCode::Count)) return "None";
    return kNames[i];
}

KeyCode KeyCodeFromName(const std::string& name) {
    if (name.empty()) return KeyCode::None;
    std::string n = lower(name);
    // "7" becomes Alpha0 + 7, which needs the Alpha keys to stay consecutive in the list.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (lower(kNames[i]) == n) return static_cast<KeyCode>(i);
    // Searched last, so a real key name wins over an alias.
    for (const Alias& a : kAliases)
        if (n == a.name) return a.key;
    return KeyCode::None;
}

// Relies on Mouse0 to Mouse6 being consecutive: Mouse2 gives 2, while a key listed before Mouse0
// gives a negative difference and so -1.
int KeyCodeMouseButton(KeyCode k) {
    int i = static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0);
    return i >= 0 && i <= 6 ? i : -1;
}
