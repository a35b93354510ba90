/*
 * Turns the registered labels into a self-contained list of drawable items: IsDrawn() filters,
 * Items() copies the values and then sorts by depth.
 */
#include "engine/gui/LabelLayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gui/Screen.h"

bool LabelLayer::IsDrawn(const ScreenLabel& label) {
    const GameObject* go = label.gameObject();
    // The object is checked before anything reads its position.
    if (!label.enabled || !go || go->destroyPending() || !go->activeInHierarchy()) return false;
    if (label.kind == ScreenLabelKind::Text ? label.text.empty() : !label.image) return false;
    return label.transform()->position().z > 0;
}

std::vector<LabelLayerItem> LabelLayer::Items() {
    std::vector<LabelLayerItem> items;
    for (const ScreenLabel* label : ScreenLabel::all()) {
        if (!IsDrawn(*label)) continue;
        const Vector3 p = label->transform()->position();
        LabelLayerItem item;
        item.kind = label->kind;
        item.screen = Vector2(p.x, p.y);
        // Flips y from bottom-up to top-down: with a height of 640, a point at y 100 lands at 540.
        item.gui = Vector2(p.x, static_cast<float>(Screen::height) - p.y);
        item.depth = p.z;
        item.text = label->text;
        item.font = label->font;
        item.fontSize = label->fontSize;
        item.color = label->color;
        item.outline = label->outline;
        item.outlineColor = label->outlineColor;
        item.outlineDistance = label->outlineDistance;
        item.alignment = label->alignment;
        item.image = label->image;
        item.size = label->size;
        item.imageColor = label->imageColor;
        item.labelId = label->GetInstanceID();
        items.push_back(std::move(item));
    }
    // The sort must be stable to keep creation order among equals: depths 5, 9, 5 become 9, then
    // the first 5, then the second.
    std::stable_sort(items.begin(), items.end(),
                     [](const LabelLayerItem& a, const LabelLayerItem& b) { return a.depth > b.depth; });
    return items;
}
