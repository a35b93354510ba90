#pragma once
// The map scene ("SceneMap"): the real-world map around the player, built from the tile cache or the
// vector-tile service.
void BuildSceneMap();
