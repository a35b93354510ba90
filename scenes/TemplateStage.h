#pragma once
// The stand-alone stage of the catch template's thrower and ball ("StageTemplateThrow"): a lit field
// tagged "floor", a camera looking along +z from behind the thrower, the thrower with its press
// collider, a paper-white ball template, a round board tagged "target" 12 ahead of the thrower, the
// curve effect and a halo as the linked object that follows the dragged ball. A line of help and one
// button that switches the thrower's game start on and off are drawn over it.
class TemplateThrowBall;

// The stage's objects; returns the thrower.
TemplateThrowBall* BuildTemplateStage();
void BuildSceneTemplateStage();
