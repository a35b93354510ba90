/*
 * Stores one pass's draw entries in call order and answers questions about them by scanning from
 * the front, so where several match, the earliest drawn wins. Lookups hand out pointers into the
 * list's own vector, which stay good only until the next add() or clear().
 */
#include "engine/gui/GUIDrawList.h"

#include <cstdio>

const char* GUIDrawKindName(GUIDrawKind kind) {
    switch (kind) {
        case GUIDrawKind::Label:
            return "label";
        case GUIDrawKind::Box:
            return "box";
        case GUIDrawKind::Button:
            return "button";
        case GUIDrawKind::TextField:
            return "textfield";
        case GUIDrawKind::Texture:
            return "texture";
    }
    return "?";
}

GUIDrawItem& GUIDrawList::add(GUIDrawItem item) {
    // The order is the index the entry is about to take, so the third entry added gets 2.
    item.order = static_cast<int>(items_.size());
    items_.push_back(std::move(item));
    // The caller may still adjust the stored entry through this reference, but must do so before
    // the next add(), which can reallocate the vector.
    return items_.back();
}

const GUIDrawItem* GUIDrawList::find(const std::string& text) const {
    for (auto& i : items_)
        if (i.text == text) return &i;
    return nullptr;
}

const GUIDrawItem* GUIDrawList::findContaining(const std::string& fragment) const {
    for (auto& i : items_)
        if (i.text.find(fragment) != std::string::npos) return &i;
    return nullptr;
}

const GUIDrawItem* GUIDrawList::findStyle(const std::string& styleName) const {
    for (auto& i : items_)
        if (i.styleName == styleName) return &i;
    return nullptr;
}

const GUIDrawItem* GUIDrawList::findStyle(const std::string& styleName, GUIDrawKind kind) const {
    for (auto& i : items_)
        if (i.styleName == styleName && i.kind == kind) return &i;
    return nullptr;
}

std::vector<const GUIDrawItem*> GUIDrawList::withStyle(const std::string& styleName) const {
    std::vector<const GUIDrawItem*> out;
    for (auto& i : items_)
        if (i.styleName == styleName) out.push_back(&i);
    return out;
}

std::vector<const GUIDrawItem*> GUIDrawList::ofKind(GUIDrawKind kind) const {
    std::vector<const GUIDrawItem*> out;
    for (auto& i : items_)
        if (i.kind == kind) out.push_back(&i);
    return out;
}

int GUIDrawList::countStyle(const std::string& styleName) const {
    int n = 0;
    for (auto& i : items_) n += i.styleName == styleName;
    return n;
}

// Repeated texts are kept, one per entry.
std::vector<std::string> GUIDrawList::texts() const {
    std::vector<std::string> out;
    for (auto& i : items_)
        if (!i.text.empty()) out.push_back(i.text);
    return out;
}

std::string GUIDrawList::describe() const {
    std::string out;
    char buf[160];
    for (auto& i : items_) {
        // snprintf cuts a line that outgrows the buffer, so a very long style or texture name can
        // lose the rect and size after it. The entry's text is appended separately and stays
        // whole.
        std::snprintf(
            buf, sizeof buf, "%d %s \"%s\" (%g, %g, %g, %g) size %d", i.order, GUIDrawKindName(i.kind),
            i.kind == GUIDrawKind::Texture && i.texture ? i.texture->name.c_str() : i.styleName.c_str(),
            i.rect.x, i.rect.y, i.rect.width, i.rect.height, i.fontSize);
        out += buf;
        if (!i.text.empty()) out += " \"" + i.text + "\"";
        out += '\n';
    }
    return out;
}
