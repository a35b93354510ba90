#pragma once
// Turns the camera's object with the phone's gyroscope. At its start it hangs the object under a new
// parent "camParent" (turned (90, 180, 0) when there is a gyroscope); every frame the object's local
// rotation becomes the attitude times a fixed turn. Once, on its first frame with a gyroscope, it
// fits the zoom object's distance to the ground ahead and turns `worldObj` to the camera's yaw.
//
// Whether that reset has run is its own flag: the yaw it measures may well be 0.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

class GyroCamera : public Behaviour {
  public:
    bool gyroSupported = false;
    Quaternion rotFix = Quaternion::identity();
    ObjectRef<Transform> worldObj;  // set in the scene
    float startY = 0;               // the camera's world yaw at the reset
    ObjectRef<Transform> zoomObj;   // set in the scene
    bool gyroReset = false;

    static constexpr float kRayLength = 500;
    static constexpr float kMinZoom = 2, kMaxZoom = 10;

    void Start() override;
    void Update() override;
    // Casts from the main camera through the screen's centre: the hit's distance from the world origin
    // in the ground plane, held to 2..10, becomes the zoom object's z; then the yaw is taken.
    void ResetGyroRotation();
};
