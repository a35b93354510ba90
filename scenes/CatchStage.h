#pragma once
// The catch stage's contents, added to the stage the controller's part of the map scene made
// (catchObjects[0], with the thrower's position catchObjects[1] and the animal's point catchTargetPos):
// the ground tagged "Floor", the catch camera looking along +z from behind the thrower, the thrower
// "ThrowBall" with its press collider, the ball template, the ball's shadow, the curve effect and sound,
// and the fallback target marker. Sets the controller's throwBall.
//
// The ball: a rigid body of mass 1 with its rotation frozen (its axes stay the world's, as the curve
// drift needs), gravity off until the throw, a sphere collider of radius 0.2 and the visible inner ball
// "Ball" without a collider of its own. The throw velocity is clamped to (-3, 0.2, 0.5) .. (3, 4, 6),
// which the one force of the release (factor 230 over the 0.02 s physics step) turns into a launch of
// 4.6 times that velocity.
#include <string>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

class Brain;
class CatchBall;
class GameObject;

void BuildCatchStage(Brain* brain);

// The ball template above with its ball component added by `addBall`.
Prefab CatchBallTemplate(const std::string& shellName, Color shell, CatchBall* (*addBall)(GameObject* root));
