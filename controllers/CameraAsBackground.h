#pragma once
// Shows the device camera's picture in the screen image (RawImage) of its object, fitted by the
// object's AspectRatioFitter. When it is switched on it opens the camera, after asking for the camera
// permission when that is not granted yet (a refusal leaves the image as it is); switched off, it stops
// the camera. Each frame, once the camera delivers pictures at least 100 pixels wide, the image is
// turned upright, given the picture's width-to-height ratio and, for a vertically mirrored picture,
// the mirrored texture rectangle (1, 0, -1, 1) with a half turn.
//
// Nothing is read from the camera before it has been opened: while the permission is pending or was
// refused there is none.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Permission.h"

class AspectRatioFitter;
class DeviceCamera;
class RawImage;

class CameraAsBackground : public Behaviour {
  public:
    ObjectRef<RawImage> image;
    std::shared_ptr<DeviceCamera> cam;
    ObjectRef<AspectRatioFitter> arf;
    std::string ANDROID_PERMISSION = Permission::Camera;

    static constexpr int kMinWidth = 100;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void openCamera();
};
