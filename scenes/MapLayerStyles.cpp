#include "scenes/MapLayerStyles.h"

#include <string>

#include "engine/render/Material.h"

using namespace Kartovel::Models::Settings;
using Kartovel::Models::Enums::LanduseKind;
using Kartovel::Models::Enums::RoadType;
using Kartovel::Models::Enums::WaterType;

namespace {

// Makes a new material on every call, even for a colour already in use. Sharing one takes passing
// the same pointer around, as Water does.
std::shared_ptr<Material> plain(const std::string& name, Color color) {
    auto m = std::make_shared<Material>("Standard", name);
    m->color = color;
    return m;
}

// Width takes half of the road's breadth: the 7.0 given for highways stands for a road 14 across.
RoadSettings road(RoadType type, float halfWidth, Color color) {
    RoadSettings s;
    s.Type = type;
    s.Width = halfWidth;
    s.Material = plain("Road " + Kartovel::Models::Enums::ToString(type), color);
    return s;
}

// Kinds with the same colour still get separate materials named after their kind, so recolouring
// the material of one at run time leaves the others alone.
LanduseSettings landuse(LanduseKind kind, Color color) {
    LanduseSettings s;
    s.Type = kind;
    s.Material = plain("Landuse " + Kartovel::Models::Enums::ToString(kind), color);
    return s;
}

}  // namespace

std::shared_ptr<RoadFactorySettings> MapLayerStyles::Roads() {
    auto a = std::make_shared<RoadFactorySettings>();
    a->DefaultRoad.Material = plain("Road default", Color::FromBytes(200, 200, 200));
    // Half-widths in mercator metres. Ferry lines are left out: as roads they would make open water
    // walkable.
    a->SettingsRoad = {
        road(RoadType::Highway, 7.0f, Color::FromBytes(250, 250, 245)),
        road(RoadType::Major_Road, 5.0f, Color::FromBytes(235, 235, 235)),
        road(RoadType::Minor_Road, 3.5f, Color::FromBytes(205, 205, 205)),
        road(RoadType::Path, 1.5f, Color::FromBytes(175, 175, 170)),
        road(RoadType::Rail, 1.5f, Color::FromBytes(110, 110, 115)),
    };
    // Every kind's strips lie in one plane: where two cross, the wider road shows, and rails (mostly
    // the subway under the avenues) go beneath the streets.
    for (size_t i = 0; i < a->SettingsRoad.size(); ++i)
        a->SettingsRoad[i].Material->SetFloat("_DepthOffset", static_cast<float>(a->SettingsRoad.size() - i));
    return a;
}

// Unlike roads, landuse entries carry no size, only a kind and a material.
std::shared_ptr<LanduseFactorySettings> MapLayerStyles::Landuse() {
    auto a = std::make_shared<LanduseFactorySettings>();
    a->DefaultLanduse.Material = plain("Landuse default", Color::FromBytes(120, 170, 90));
    // These constants keep related kinds in step. Changing lawn, for example, recolours Garden,
    // Meadow, Recreation_ground, Grass, Common and Dog_park together, while Pitch and Playground
    // have their own colours and stay as they are.
    const Color park = Color::FromBytes(110, 175, 90);
    const Color lawn = Color::FromBytes(140, 195, 110);
    const Color wood = Color::FromBytes(60, 130, 70);
    const Color built = Color::FromBytes(215, 205, 190);
    const Color paved = Color::FromBytes(190, 190, 185);
    // Green kinds stay drawn; the others are only collision ground, their colours show in merged mode.
    a->SettingsLanduse = {
        landuse(LanduseKind::Park, park),
        landuse(LanduseKind::Garden, lawn),
        landuse(LanduseKind::Pitch, Color::FromBytes(125, 190, 120)),
        landuse(LanduseKind::Meadow, lawn),
        landuse(LanduseKind::Forest, wood),
        landuse(LanduseKind::Protected_area, park),
        landuse(LanduseKind::Recreation_ground, lawn),
        landuse(LanduseKind::Grass, lawn),
        landuse(LanduseKind::Common, lawn),
        landuse(LanduseKind::Dog_park, lawn),
        landuse(LanduseKind::Playground, Color::FromBytes(200, 215, 150)),
        landuse(LanduseKind::Cemetery, Color::FromBytes(150, 180, 140)),
        landuse(LanduseKind::Residential, built),
        landuse(LanduseKind::Commercial, Color::FromBytes(220, 195, 190)),
        landuse(LanduseKind::Retail, Color::FromBytes(225, 190, 185)),
        landuse(LanduseKind::School, Color::FromBytes(225, 215, 170)),
        landuse(LanduseKind::University, Color::FromBytes(225, 215, 170)),
        landuse(LanduseKind::Hospital, Color::FromBytes(230, 200, 200)),
        landuse(LanduseKind::Library, built),
        landuse(LanduseKind::Place_of_worship, built),
        landuse(LanduseKind::Attraction, built),
        landuse(LanduseKind::Substation, paved),
        landuse(LanduseKind::Fuel, paved),
        landuse(LanduseKind::Parking, paved),
        landuse(LanduseKind::Pedestrian, paved),
        landuse(LanduseKind::Footway, paved),
        landuse(LanduseKind::Recreation_track, Color::FromBytes(200, 140, 110)),
        landuse(LanduseKind::Bridge, paved),
        landuse(LanduseKind::Pier, Color::FromBytes(170, 160, 150)),
    };
    return a;
}

std::shared_ptr<WaterFactorySettings> MapLayerStyles::Water() {
    auto a = std::make_shared<WaterFactorySettings>();
    // One material serves both the default style and the listed kind, so water looks the same
    // whichever of the two is used, and a change to it shows in both.
    const auto blue = plain("Water", Color::FromBytes(90, 150, 215));
    a->DefaultWater.Material = blue;
    // Only the kind Water is listed, so every water area lands in "Water Waters", the one water object
    // the map taps let water walkers onto.
    WaterSettings water;
    // The kind set here must remain the only entry in SettingsWater; adding another would split
    // the water into more than one object.
    water.Type = WaterType::Water;
    water.Material = blue;
    a->SettingsWater = {water};
    return a;
}
