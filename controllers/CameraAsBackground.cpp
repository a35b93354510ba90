/*
 * Enabling leads to openCamera, either at once or from the permission callback, and Update then
 * reads the picture's size and angle until OnDisable stops the camera. `cam` is shared by these
 * steps and its being set means the camera was opened.
 */
#include "controllers/CameraAsBackground.h"

#include "engine/core/GameObject.h"
#include "engine/gui/AspectRatioFitter.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Screen.h"
#include "engine/platform/DeviceCamera.h"
#include "engine/platform/Permission.h"

void CameraAsBackground::OnEnable() {
    if (Permission::HasUserAuthorizedPermission(ANDROID_PERMISSION)) {
        openCamera();
        return;
    }
    // The answer comes later: the component may be gone by then.
    const ObjectRef<CameraAsBackground> self = this;
    PermissionCallbacks answer;
    answer.PermissionGranted = [self](const std::string&) {
        if (CameraAsBackground* c = self.get(); c && c->isActiveAndEnabled()) c->openCamera();
    };
    Permission::RequestUserPermission(ANDROID_PERMISSION, answer);
}

void CameraAsBackground::openCamera() {
    image = GetComponent<RawImage>();
    arf = GetComponent<AspectRatioFitter>();
    // Each enable makes a new camera, so the earlier one is stopped before its pointer is
    // replaced.
    if (cam) cam->Stop();
    cam = std::make_shared<DeviceCamera>(Screen::width, Screen::height);
    if (RawImage* i = image.get()) i->texture = cam->texture();
    cam->Play();
}

void CameraAsBackground::OnDisable() {
    if (cam) cam->Stop();
}

void CameraAsBackground::Update() {
    if (!cam || cam->width() < kMinWidth) return;
    const bool mirrored = cam->videoVerticallyMirrored();
    // An angle of 90 gives a turn of -90, or 90 when mirrored.
    const float turn = -static_cast<float>(cam->videoRotationAngle()) + (mirrored ? 180.0f : 0.0f);
    transform()->localRotation = Quaternion::Euler(0, 0, turn);
    if (AspectRatioFitter* fitter = arf.get())
        fitter->ratio = static_cast<float>(cam->width()) / static_cast<float>(cam->height());
    // A width of -1 from u = 1 flips the picture sideways; with the half turn above that makes a
    // vertical flip.
    if (RawImage* i = image.get()) i->uvRect = mirrored ? Rect(1, 0, -1, 1) : Rect(0, 0, 1, 1);
}
