#pragma once
// Rise and vanish: with status 1 the object waits 2 s, then rises a fixed step every frame and is
// destroyed once it is well above the scene's camera. A caught or escaped map animal gets one, so
// that its label floats away.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Brain;

class UpdateExtras : public Behaviour {
  public:
    ObjectRef<GameObject> obj1;  // the controller's camera, found at start
    bool activated = false;
    int status = 1;          // 1 rise and vanish; other values do nothing
    float YAmount = 0.033f;  // rise per frame, in world units
    float tempYAmount = 0;
    bool isReady = false;  // set 2 s after start
    ObjectRef<Brain> brain;

    void Start() override;
    void Update() override;

  private:
    Routine startRoutine();
};
