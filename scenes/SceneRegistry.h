#pragma once
// Registers every scene of the game with the engine under its name.
void RegisterGameScenes();
