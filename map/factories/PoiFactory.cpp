/*
 * Draws one icon per named point, in the order kind, style, label, sprite. A point whose kind has
 * no style drops out before a label is made.
 */
#include "map/factories/PoiFactory.h"

#include "engine/gui/ScreenLabel.h"
#include "map/helpers/Extensions.h"
#include "map/models/Poi.h"

namespace Kartovel::Models {

void PoiFactory::Start() {
    Factory::Start();
    // The name only decides whether the point is taken; Create never reads it, since the label
    // shows the style's sprite.
    Query = [](const JsonValue& feature) { return IsPoint(feature) && feature["properties"].has("name"); };
}

std::vector<Component*> PoiFactory::Create(Tile* tile, const JsonValue& feature) {
    const Settings::PoiType kind =
        Helpers::Extensions::ConvertToPoiType(feature["properties"]["kind"].asString());
    if (!FactorySettings || !FactorySettings->HasSettingsFor(kind)) return {};
    const Settings::PoiSettings* style = FactorySettings->GetSettingsFor<Settings::PoiSettings>(kind);
    if (!style) return {};

    Poi* label = MakeLabel<Poi>(tile, feature, "poi", "poiTarget");
    if (!label) return {};
    if (ScreenLabel* image = label->GetComponentInChildren<ScreenLabel>(true)) image->image = style->Sprite;
    return {label};
}

}  // namespace Kartovel::Models
