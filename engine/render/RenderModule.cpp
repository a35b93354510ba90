/*
 * Draws a frame as the scene with the GUI list over it, into the module's own image while a view
 * is attached or into a caller's target.
 */
#include "engine/render/RenderModule.h"

#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

RenderModule* RenderModule::Get() {
    return Engine::instance().module<RenderModule>();
}

void RenderModule::drawFrame(RenderTarget& target) {
    // The scene goes first because its camera clears would wipe the GUI.
    renderer_.render(target);
    GUIRenderer::Draw(target, GUI::drawList());
}

void RenderModule::render() {
    if (!attached_) return;
    image_.resize(Screen::width, Screen::height);
    drawFrame(image_);
    ++frames_;
}

void RenderModule::reset() {
    RenderSettings::Reset();
    QualitySettings::Reset();
    attached_ = false;
    frames_ = 0;
}
