#include "engine/core/EngineSetup.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/gui/GUIModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"

// One line per module, in the order their hooks run within a frame step.
void InstallEngineModules() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine& e = Engine::instance();
    (void)e;
    e.addModule(std::make_unique<InputModule>());
    e.addModule(std::make_unique<PhysicsModule>());
    e.addModule(std::make_unique<GUIModule>());
    e.addModule(std::make_unique<RenderModule>());
    e.addModule(std::make_unique<AudioModule>());
}
