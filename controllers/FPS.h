#pragma once
// The frame-rate meter on the display object "FPS": it samples every frame's rate and shows their
// average every 0.3 s on the object's own text.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class FPS : public Behaviour {
  public:
    float fps = 0;             // this frame's rate
    bool dontDestroy = false;  // keep the display across scene loads
    std::vector<float> fpses;  // the rates since the last display update

    void OnEnable() override;
    void Update() override;
    Routine doThis();
};
