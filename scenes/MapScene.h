#pragma once
// The map scene ("SceneMap"): the real-world map around the player, built from the tile cache or the
// vector-tile service.
class BrainC;
class GameObject;
namespace Kartovel::Models {
class TileManagerKel;
}

void BuildSceneMap();

// The tile manager's root "Map" around the start point, following `player` and reporting through
// `bridge`, after the seeders of its cache; it has no plug-ins yet.
Kartovel::Models::TileManagerKel* BuildMapRoot(GameObject* player, BrainC* bridge);

// The map root's plug-ins as the game runs them, in this order: the ground, the layer factories for
// "buildings", "roads", "landuse" and "water" (so the cache files are named
// "buildings_roads_landuse_water_<x>_<y>"), then, when asked, the per-tile report.
void AddMapPlugins(GameObject* mapRoot, bool reportTiles = true);
