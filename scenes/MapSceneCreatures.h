#pragma once
// The creature part of the map scene: the tile manager's spawner template, the spirit-pool refill on
// the player and the pvp banners' component. Runs after the map and the controller are built and finds
// them by name ("Map", "Player", "Brain").
void BuildMapSceneCreatures();
