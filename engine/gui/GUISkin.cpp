#include "engine/gui/GUISkin.h"

#include <cctype>

#include "engine/core/Debug.h"

namespace {
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

GUISkin::GUISkin() {
    const Color light{0.9f, 0.9f, 0.9f, 1};
    box.normal.textColor = light;
    box.normal.backgroundColor = {0.1f, 0.1f, 0.1f, 0.75f};
    box.alignment = TextAnchor::UpperCenter;
    box.padding = {4, 4, 4, 4};
    button.normal.textColor = light;
    button.normal.backgroundColor = {0.3f, 0.3f, 0.3f, 1};
    button.alignment = TextAnchor::MiddleCenter;
    button.padding = {6, 6, 3, 3};
    label.normal.textColor = light;
    label.wordWrap = true;
    label.padding = {2, 2, 3, 3};
    textField.normal.textColor = light;
    textField.normal.backgroundColor = {0.15f, 0.15f, 0.15f, 1};
    textField.padding = {3, 3, 3, 3};
}

const GUIStyle* GUISkin::FindStyle(const std::string& styleName) const {
    // Standard styles come first, so a custom style named "Box" is never reached by name.
    for (const GUIStyle* s : {&box, &button, &label, &textField})
        if (sameName(s->name, styleName)) return s;
    for (const GUIStyle& s : customStyles)
        if (sameName(s.name, styleName)) return &s;
    return nullptr;
}

GUIStyle* GUISkin::FindStyle(const std::string& styleName) {
    return const_cast<GUIStyle*>(static_cast<const GUISkin*>(this)->FindStyle(styleName));
}

GUIStyle& GUISkin::GetStyle(const std::string& styleName) {
    if (GUIStyle* s = FindStyle(styleName)) return *s;
    auto it = missing_.find(styleName);
    if (it == missing_.end()) {
        Debug::LogWarning("GUI skin \"" + name + "\" has no style \"" + styleName + "\"");
        it = missing_.emplace(styleName, GUIStyle(styleName)).first;
    }
    return it->second;
}

GUISkin& GUISkin::builtin() {
    // Allocated once and never freed, so it remains usable during static destruction at exit.
    static GUISkin* skin = new GUISkin("builtin");
    return *skin;
}
