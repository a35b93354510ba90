/*
 * Makes labels that live under a screen-space container but follow points on a tile. Create hands
 * the layer's features to CreateEach; MakeLabel then takes a copy from CopyTemplate and, if there
 * is one, lets Fill anchor it and copy the feature's properties.
 */
#include "map/factories/LabelFactory.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/models/Tile.h"

namespace Kartovel::Models {

using Helpers::Extensions;
using Helpers::GM;

bool LabelFactory::IsPoint(const JsonValue& feature) {
    return feature["geometry"]["type"].asStringView() == "Point";
}

void LabelFactory::Create(Tile* tile) {
    Plugin::Create(tile);
    const JsonValue features = LayerFeatures(tile);
    if (!features.isArray()) return;
    CreateEach(tile, features, _container ? _container->transform() : nullptr, true);
}

GameObject* LabelFactory::CopyTemplate() {
    if (!_labelTemplate) {
        // Without a template each call returns null, but the flag limits the warning to one per
        // factory.
        if (!warnedNoTemplate_)
            Debug::LogWarning(name() + ": no label template, " + XmlTag() + " are not drawn");
        warnedNoTemplate_ = true;
        return nullptr;
    }
    GameObject* copy = Instantiate(_labelTemplate);
    if (copy) copy->transform()->SetParent(_container ? _container->transform() : nullptr, true);
    return copy;
}

void LabelFactory::Fill(MapLabel* label, Tile* tile, const JsonValue& feature, const std::string& labelName,
                        const std::string& anchorName) {
    const JsonValue coordinates = feature["geometry"]["coordinates"];
    // GeoJSON positions are longitude first, while LatLonToMeters takes latitude first, hence
    // index 1 before index 0.
    const Helpers::VectorD::Vector2d m =
        GM::LatLonToMeters(coordinates[1].asFloat(), coordinates[0].asFloat());
    const Helpers::VectorD::Vector2d local = m - tile->Rect.Center();

    GameObject* anchor = GameObject::Create(anchorName);
    anchor->transform()->localPosition = Extensions::ToVector3(local);
    // The position is an offset from the tile's centre, so the anchor belongs under the tile's
    // transform.
    anchor->transform()->SetParent(tile->transform(), false);
    label->Stick(anchor);

    const JsonValue properties = feature["properties"];
    label->Id = properties["id"].jsonText();
    // A feature without a name leaves the label's Name as it was.
    if (properties.has("name")) label->Name = properties["name"].asString();
    label->Type = feature["type"].asString();
    label->Kind = properties["kind"].asString();
    label->gameObject()->name = labelName;
}

}  // namespace Kartovel::Models
