#pragma once
// Turns its object to face the main camera every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Camera;

class Billboard : public Behaviour {
  public:
    ObjectRef<Camera> _camera;

    void Start() override;
    void Update() override;
};
