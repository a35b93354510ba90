#pragma once
// The skin's numbered custom styles. Screens address them by index (custom style 3 holds the large
// font); an index the skin does not have logs once and reaches a scratch style instead of crashing.
#include <deque>

#include "engine/gui/GUIStyle.h"

class GUIStyleList {
  public:
    GUIStyle& operator[](int i);
    const GUIStyle& operator[](int i) const;
    int size() const { return static_cast<int>(styles_.size()); }
    bool empty() const { return styles_.empty(); }
    // References stay valid as styles are added.
    GUIStyle& push_back(GUIStyle s);
    void resize(int n) { styles_.resize(n < 0 ? 0 : n); }
    auto begin() { return styles_.begin(); }
    auto end() { return styles_.end(); }
    auto begin() const { return styles_.begin(); }
    auto end() const { return styles_.end(); }

  private:
    GUIStyle& outOfRange(int i) const;
    std::deque<GUIStyle> styles_;
    mutable GUIStyle scratch_;
    mutable bool warned_ = false;
};
