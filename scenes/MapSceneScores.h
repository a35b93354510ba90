#pragma once
// The high-score screen's part of the map scene: a "Scores" object wired to the controller, its skin
// and name filter. Runs after the controller exists.
void BuildMapSceneScores();
