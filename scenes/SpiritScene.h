#pragma once
// The first animal choice ("SceneSpirit"): the row of every species, its camera rig, the chooser and
// its save layer and advert relay object.
void BuildSceneSpirit();
