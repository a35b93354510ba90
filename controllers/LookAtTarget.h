#pragma once
// Turns its object to face the scene controller's camera (status 0) or its player object (status 1),
// after the other per-frame steps. The controller is the tutorial's in the tutorial scene, else the
// map's.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class Brain;
class BrainTutorial;

class LookAtTarget : public Behaviour {
  public:
    ObjectRef<Transform> target;
    int status = 0;          // 0: the controller's main camera, 1: its player object
    Vector3 targetRotation;  // the point faced last
    ObjectRef<Brain> brain;
    ObjectRef<BrainTutorial> brainTutorial;

    void Start() override;
    void LateUpdate() override;
};
