#pragma once
// Turns the camera's object with the phone's gyroscope: at its start the object is hung under a new
// "Camera Container" (turned (90, 90, 0) when there is a gyroscope), and every frame its local rotation
// becomes the attitude times a fixed turn.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

class GyroControl : public Behaviour {
  public:
    bool gyroEnabled = false;
    ObjectRef<GameObject> cameraContainer;
    Quaternion rot = Quaternion::identity();

    void Start() override;
    void Update() override;
};
