#pragma once
// The lookup every layer asset shares: the first entry of a list whose Type has the kind's number.
#include <vector>

namespace Kartovel::Models::Settings {
template <class Entry>
class SettingsList {
  public:
    // Null when no entry has the kind.
    static Entry* First(std::vector<Entry>& list, int type) {
        for (Entry& e : list)
            if (static_cast<int>(e.Type) == type) return &e;
        return nullptr;
    }
    static bool Has(const std::vector<Entry>& list, int type) {
        for (const Entry& e : list)
            if (static_cast<int>(e.Type) == type) return true;
        return false;
    }
};
}  // namespace Kartovel::Models::Settings
