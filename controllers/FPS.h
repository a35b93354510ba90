#pragma once
// The frame-rate meter: it samples every frame's rate and works out their average every 0.3 s, which
// the graphics tuning reads and the display shows. The meter measures whether or not the display is
// shown: the player switches only the display object, whose text the meter draws in the lower left of
// the screen while that object is on.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class FPS : public Behaviour {
  public:
    float fps = 0;                  // this frame's rate
    bool dontDestroy = false;       // keep the meter across scene loads
    std::vector<float> fpses;       // the rates since the last display update
    ObjectRef<GameObject> display;  // switched on and off to show the rate; set in the scene
    std::string text = "FPS: ";     // the display's text

    void OnEnable() override;
    void Update() override;
    void OnGUI() override;
    Routine doThis();
};
