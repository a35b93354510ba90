#pragma once
// GUI::skin: the skin the GUI calls draw with. Assign a skin (or nullptr for the built-in one); reading
// it never gives null, so `GUI::skin->button.fontSize = 7` always has a skin to change. The skin must
// outlive the passes that use it; each pass starts with the built-in skin again.
#include "engine/gui/GUISkin.h"

class GUISkinSlot {
  public:
    GUISkinSlot& operator=(GUISkin* s) {
        skin_ = s;
        return *this;
    }
    GUISkin* get() const { return skin_ ? skin_ : &GUISkin::builtin(); }
    GUISkin* operator->() const { return get(); }
    GUISkin& operator*() const { return *get(); }
    operator GUISkin*() const { return get(); }
    bool isSet() const { return skin_ != nullptr; }

  private:
    GUISkin* skin_ = nullptr;
};
