// The in-map tutorial popup and the offer of the interactive tutorial.
//
// Not built yet: both draw nothing.
#include "controllers/Brain.h"

void Brain::tutorialGUI() {}

void Brain::interactiveTutorialGUI() {}
