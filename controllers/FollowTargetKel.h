#pragma once
// Makes its object follow a target in x and then z, after the other per-frame steps, with the
// critically damped smoothing of the map camera; its height stays.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class FollowTargetKel : public Behaviour {
  public:
    ObjectRef<Transform> target;  // set in the scene
    float smoothTime = 0.1f;
    Vector3 targetRotation;  // nothing uses it
    Vector3 velocity;        // the smoothing's state of x and z
    bool ready = false;

    void Start() override;
    void LateUpdate() override;
};
