/*
 * Counts what the layer factories left on a tile and logs it as one line. Two ways of counting are
 * combined: merged objects are found by name under their layer's container, while features are
 * found by their Landuse, Road or Water component anywhere below the tile. The tile is only read,
 * but the counts are complete only if this plug-in runs after the factories.
 */
#include "scenes/MapSceneTileReport.h"

#include <map>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "map/helpers/LanduseKind.h"
#include "map/models/Landuse.h"
#include "map/models/Road.h"
#include "map/models/Tile.h"
#include "map/models/Water.h"

using Kartovel::Models::Landuse;
using Kartovel::Models::Road;
using Kartovel::Models::Tile;
using Kartovel::Models::Water;

namespace {

// Drops the fraction, since to_string on a double would print a tile number such as 17 as
// "17.000000".
std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// "3 [Path Road 2, Rail Road 1]": the merged objects under a layer container, by name.
std::string merged(const Transform* tile, const std::string& container) {
    // The map sorts by name, so the same set of objects gives the same text whatever order they
    // were built in.
    std::map<std::string, int> byName;
    int total = 0;
    // Goes through all children without stopping at the first match, so several containers of the
    // same name are added together.
    for (Transform* child : tile->children()) {
        if (child->gameObject()->name != container) continue;
        for (Transform* object : child->children()) {
            ++byName[object->gameObject()->name];
            ++total;
        }
    }
    std::string out = std::to_string(total) + " merged";
    // An empty or absent container gives just "0 merged", without brackets.
    if (byName.empty()) return out;
    out += " [";
    bool first = true;
    for (auto& [name, n] : byName) {
        out += (first ? "" : ", ") + name + " " + std::to_string(n);
        first = false;
    }
    return out + "]";
}

}  // namespace

std::string MapSceneTileReport::Summary(const Tile* tile) {
    const GameObject* go = tile->gameObject();
    int ground = 0;
    for (Transform* child : tile->transform()->children())
        if (child->gameObject()->name == "map") ++ground;
    int green = 0;
    const auto landuse = go->GetComponentsInChildren<Landuse>();
    for (const Landuse* l : landuse)
        if (Landuse::IsGreenZone(Kartovel::Models::Enums::ToString(l->Kind))) ++green;
    const auto roads = go->GetComponentsInChildren<Road>();
    const auto water = go->GetComponentsInChildren<Water>();

    return "tile " + whole(tile->TileTms.x) + "/" + whole(tile->TileTms.y) + ": map " +
           std::to_string(ground) + "; roads " + merged(tile->transform(), "Roads") + " + " +
           std::to_string(roads.size()) + " per feature; landuse " + std::to_string(landuse.size()) +
           " per feature (green zones " + std::to_string(green) + ") + " +
           merged(tile->transform(), "Landuse Layer") + "; water " +
           merged(tile->transform(), "Water Layer") + " + " + std::to_string(water.size()) + " per feature";
}

void MapSceneTileReport::Create(Tile* tile) {
    // Summary uses the tile without a check, so null is stopped here.
    if (tile) Debug::Log(Summary(tile));
}
