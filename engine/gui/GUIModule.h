#pragma once
// Frame step 8: begins the one GUI pass of the frame with the frame's pointer presses and ends it, so
// the draw list is complete for the renderer (step 9) and for tests after the tick.
#include "engine/core/Engine.h"

class GUIModule : public EngineModule {
  public:
    void beginGUI() override;
    void endGUI() override;
    void reset() override;
};
