// Menu and settings: the menu screen, the graphics switches and their tuning by frame rate, the seasons
// and the volume.
//
// Not built yet: the menu draws nothing and the settings change nothing.
#include "controllers/Brain.h"

void Brain::menuGUI() {}

void Brain::setSettings() {}

void Brain::setGraphicsDefault() {}

Routine Brain::setGraphics() {
    co_return;
}

void Brain::setSeason() {}

void Brain::setVolume() {}
