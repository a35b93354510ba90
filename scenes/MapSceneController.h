#pragma once
// The controller's part of the map scene: the controller "Brain" with its species component and
// templates, the avatar rig, the herd and catch stages, sounds, the services, the skin and the
// materials the looks and seasons use. Runs at the end of the map scene's builder, after the map, the
// location bridge, the player and the camera exist, and wires itself to them by name ("Player",
// "Main Camera", "BrainC").
//
// Stages: the map stage root "Map Stage" (the controller's map root) holds the avatar, its camera rig
// and the walk target; the tiles stay outside it, under the tile manager's own object, so that hiding
// the map stage for the herd and catch screens never stops the tiles, their spawners or their animals.
// The herd and catch stages lie far below the map, out of the map camera's reach, and are off until
// their screens open.
//
// With no herd in the game state the saved game is loaded; with none saved either, the player starts
// with the default first herd (HerdMemberRecord::DefaultRecord).
void BuildMapSceneController();
