/*
 * Gives indexed access to custom styles, sending any index outside the list to one shared scratch
 * style.
 */
#include "engine/gui/GUIStyleList.h"

#include <string>

#include "engine/core/Debug.h"

GUIStyle& GUIStyleList::operator[](int i) {
    if (i >= 0 && i < size()) return styles_[i];
    return outOfRange(i);
}

const GUIStyle& GUIStyleList::operator[](int i) const {
    if (i >= 0 && i < size()) return styles_[i];
    return outOfRange(i);
}

GUIStyle& GUIStyleList::push_back(GUIStyle s) {
    styles_.push_back(std::move(s));
    return styles_.back();
}

GUIStyle& GUIStyleList::outOfRange(int i) const {
    // One warning per list, whatever further indexes are missed.
    if (!warned_) {
        warned_ = true;
        Debug::LogWarning("GUI skin: no custom style number " + std::to_string(i) + " (the skin has " +
                          std::to_string(styles_.size()) + ")");
    }
    // Rebuilt on each miss, so changes made to the scratch style last only until the next one.
    scratch_ = GUIStyle("custom" + std::to_string(i));
    return scratch_;
}
