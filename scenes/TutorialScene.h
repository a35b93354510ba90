#pragma once
// The tutorial scene ("SceneTutorial"): a small map around the start point with a raised practice
// ground, a practice road, pointers and a spirit pool that appears with the spirit-energy page.
void BuildSceneTutorial();
