#include "engine/gui/ScreenLabel.h"

#include <algorithm>

std::vector<ScreenLabel*>& ScreenLabel::registry() {
    // Never freed: labels still alive when the engine is torn down at exit unregister themselves.
    static auto* labels = new std::vector<ScreenLabel*>();
    return *labels;
}

ScreenLabel::ScreenLabel() {
    registry().push_back(this);
}

ScreenLabel::~ScreenLabel() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<ScreenLabel*>& ScreenLabel::all() {
    return registry();
}

std::string ScreenLabel::describe() const {
    if (kind == ScreenLabelKind::Image) return "image " + (image ? image->name : std::string("none"));
    return "text \"" + text + "\"";
}
