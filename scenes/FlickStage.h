#pragma once
// The flick catcher's stand-alone stage ("StageFlickCatch"). BuildFlickStage adds the stage's objects
// to the controller's catch stage (catchObjects[0]), with the animal's point catchTargetPos: a field
// tagged "Floor", the main camera looking along +z, a white ring under the animal's point whose
// material the catcher colours by distance, and the catcher on a small ball resting 8 in front of that
// point (a rigid body of mass 1 with some drag, so that it rolls to a stop).
//
// The scene adds a light, a map controller that runs no start sequence but holds the catch values and
// the sounds, a defeated animal on the point, and a small panel with the catch values, the catcher's
// mode and a button that starts a new catch.
class Brain;
class Catcher;

Catcher* BuildFlickStage(Brain* brain);
void BuildSceneFlickStage();
