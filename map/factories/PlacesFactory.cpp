/*
 * Draws one place name per point: the kind text picks a style entry, the inherited label helper
 * makes the label, and the style and the name are then written onto the first text found under it.
 * Every way out without a label returns an empty list.
 */
#include "map/factories/PlacesFactory.h"

#include "engine/gui/ScreenLabel.h"
#include "map/helpers/Extensions.h"
#include "map/models/Place.h"

namespace Kartovel::Models {

void PlacesFactory::Start() {
    Factory::Start();
    Query = [](const JsonValue& feature) { return IsPoint(feature); };
}

std::vector<Component*> PlacesFactory::Create(Tile* tile, const JsonValue& feature) {
    const JsonValue properties = feature["properties"];
    const Enums::PlaceType kind = Helpers::Extensions::ConvertToPlaceType(properties["kind"].asString());
    // Tested before MakeLabel, so a kind without a style never creates an object that would have
    // to be removed again.
    if (!FactorySettings || !FactorySettings->HasSettingsFor(kind)) return {};
    const Settings::PlaceSettings* style = FactorySettings->GetSettingsFor<Settings::PlaceSettings>(kind);
    if (!style) return {};

    Place* label = MakeLabel<Place>(tile, feature, "place", "placeTarget");
    if (!label) return {};
    if (ScreenLabel* text = label->GetComponentInChildren<ScreenLabel>(true)) {
        text->outlineColor = style->OutlineColor;
        text->fontSize = style->FontSize;
        text->color = style->Color;
        text->font = style->Font;
        // The template's own text is a placeholder, never a place name.
        text->text = properties.has("name") ? properties["name"].asString() : std::string();
    }
    return {label};
}

}  // namespace Kartovel::Models
