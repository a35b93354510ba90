#pragma once
// Rise and vanish: with status 1 the object waits 2 s, then rises a fixed step every frame and is
// destroyed once it is well above the scene's camera. A caught or escaped map animal gets one, so
// that its label floats away. With status 3 it scrolls the textures of two materials, the second three
// times as fast and the other way.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Brain;
class BrainTutorial;
class Material;

class UpdateExtras : public Behaviour {
  public:
    ObjectRef<GameObject> obj1;  // the controller's camera, found at start
    bool activated = false;
    int status = 1;          // 1 rise and vanish; 3 texture scroll; other values do nothing
    float YAmount = 0.033f;  // rise per frame, in world units
    float tempYAmount = 0;
    bool isReady = false;  // set 2 s after start
    ObjectRef<Brain> brain;
    ObjectRef<BrainTutorial> brainTutorial;
    float aValue = 0.1f;  // scroll position with status 3
    std::shared_ptr<Material> mat1, mat2;

    void Start() override;
    void Update() override;

  private:
    Routine startRoutine();
};
