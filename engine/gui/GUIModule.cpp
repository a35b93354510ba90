/*
 * Brackets the frame's GUI calls, passing BeginPass the pointer events that Input collected.
 */
#include "engine/gui/GUIModule.h"

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"

void GUIModule::beginGUI() {
    GUI::BeginPass(Input::pointerEvents());
}
void GUIModule::endGUI() {
    GUI::EndPass();
}
void GUIModule::reset() {
    GUI::Reset();
}
