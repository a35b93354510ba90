#pragma once
// What the GUI and input tests start from: a fresh headless engine at 960 x 640 with the log muted, and
// a behaviour whose GUI pass runs the test's own drawing.
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Screen.h"

class GuiProbe : public Behaviour {
  public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }

    // A probe on a new object named "gui".
    static GuiProbe* Add(std::function<void()> draw) {
        auto* p = GameObject::Create("gui")->AddComponent<GuiProbe>();
        p->draw = std::move(draw);
        return p;
    }
};

inline void ResetHeadlessGui() {
    InstallEngineModules();
    Engine::reset();
    Screen::SetResolution(960, 640);
    Debug::SetMuted(true);
}
