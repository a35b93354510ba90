#pragma once
// The start scene ("SceneStartup"): the greeting, rules, server check and news pages, then the next
// scene. The app opens it first.
void BuildSceneStartup();
