/*
 * Draws one layer of a tile's reply. Create(tile) finds the layer through XmlTag and
 * LayerFeatures, then hands either the whole list to CreateLayer or single features to CreateEach,
 * which calls the subclass's Create(tile, feature). The base versions of both make nothing, so a
 * subclass overrides the one its mode uses.
 */
#include "map/models/Factory.h"

#include "engine/core/GameObject.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {

const Factory::FeaturePredicate& Factory::AcceptAll() {
    static const FeaturePredicate all = [](const JsonValue&) { return true; };
    return all;
}

void Factory::Start() {
    // This replaces whatever Query held, so a filter set before this call is lost.
    Query = AcceptAll();
}

std::vector<Component*> Factory::Create(Tile* /*tile*/, const JsonValue& /*feature*/) {
    return {};
}

GameObject* Factory::CreateLayer(Tile* /*tile*/, const std::vector<JsonValue>& /*features*/) {
    return nullptr;
}

JsonValue Factory::LayerFeatures(Tile* tile) const {
    if (!tile || !tile->Data) return JsonValue();
    const JsonValue root = tile->Data->root();
    const std::string tag = XmlTag();
    if (!root.has(tag)) return JsonValue();
    const JsonValue features = root[tag]["features"];
    return features.isArray() ? features : JsonValue();
}

void Factory::CreateEach(Tile* tile, const JsonValue& features, Transform* parent, bool worldPositionStays) {
    for (const JsonValue feature : features) {
        // Calling an empty std::function throws, so Query is tested first.
        if (Query && !Query(feature)) continue;
        for (Component* made : Create(tile, feature))
            if (made) made->transform()->SetParent(parent, worldPositionStays);
    }
}

void Factory::Create(Tile* tile) {
    Plugin::Create(tile);
    const JsonValue features = LayerFeatures(tile);
    // LayerFeatures gives null for a null tile, so this return also protects tile->transform()
    // below.
    if (!features.isArray()) return;

    if (MergeMeshes) {
        std::vector<JsonValue> list;
        list.reserve(features.count());
        for (const JsonValue feature : features) list.push_back(feature);
        if (GameObject* layer = CreateLayer(tile, list))
            layer->transform()->SetParent(tile->transform(), false);
        return;
    }
    CreateEach(tile, features, tile->transform(), false);
}

}  // namespace Kartovel::Models::Factories
