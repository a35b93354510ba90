/*
 * Sets an area's name, height and visibility from its kind, once at start. Start turns Kind into
 * text, keeps it in zone and looks it up among the green names, so Kind has to be set before it
 * runs. describe converts Kind itself and does not depend on zone.
 */
#include "map/models/Landuse.h"

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace Kartovel::Models {

namespace {
// Compared by name: the same names the kind table gives.
constexpr std::array<std::string_view, 28> kGreenZones = {
    "Allotments",     "Animal",         "Aviary",        "Farm",           "Farmland",
    "Farmyard",       "Forest",         "Garden",        "Golf_course",    "Meadow",
    "National_park",  "Nature_reserve", "Cutline",       "Hanami",         "Park",
    "Protected_land", "Petting_zoo",    "Pitch",         "Protected_area", "Recreation_ground",
    "Picnic_site",    "Scrub",          "Village_green", "Wetland",        "Wilderness_hut",
    "Wildlife_park",  "Wood",           "Zoo",
};
}  // namespace

bool Landuse::IsGreenZone(const std::string& name) {
    // The whole name must match, including case: "Park" is green, "park" is not.
    for (std::string_view green : kGreenZones)
        if (green == name) return true;
    return false;
}

void Landuse::Start() {
    zone = Enums::ToString(Kind);
    Transform* t = transform();
    if (IsGreenZone(zone)) {
        gameObject()->name = "landuse greenZone " + zone;
        // The random lift means overlapping green areas seldom share one plane, where they would
        // flicker.
        t->localPosition = t->localPosition + Vector3(0, Random::Range(0.05f, 0.075f), 0);
        return;
    }
    gameObject()->name = "landuse " + zone;
    t->localPosition = t->localPosition + Vector3(0, 0.025f, 0);
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->enabled = false;
}

std::string Landuse::describe() const {
    return Enums::ToString(Kind) + " " + Id;
}

}  // namespace Kartovel::Models
