/*
 * Start builds the rig and Update drives it, with ResetGyroRotation run once before the first
 * attitude is applied. Without a gyroscope the new parent stays unturned and Update does nothing.
 */
#include "controllers/GyroCamera.h"

#include "engine/core/GameObject.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

void GyroCamera::Start() {
    gyroSupported = Gyroscope::Supported();
    GameObject* parent = GameObject::Create("camParent");
    parent->transform()->setPosition(transform()->position());
    transform()->SetParent(parent->transform());
    if (!gyroSupported) return;
    Input::gyro.enabled = true;
    parent->transform()->setRotation(Quaternion::Euler(90, 180, 0));
    rotFix = Quaternion(0, 0, 1, 0);
}

void GyroCamera::Update() {
    if (!gyroSupported) return;
    if (!gyroReset) ResetGyroRotation();
    transform()->localRotation = Input::gyro.attitude * rotFix;
}

void GyroCamera::ResetGyroRotation() {
    // Set first, so the reset is not tried again when there is no main camera or the ray hits
    // nothing; the zoom then keeps its distance, and the yaw is still taken.
    gyroReset = true;
    if (Camera* cam = Camera::main()) {
        const Vector3 centre(Screen::width * 0.5f, Screen::height * 0.5f, 0);
        RaycastHit hit;
        if (Physics::Raycast(cam->ScreenPointToRay(centre), hit, kRayLength))
            if (Transform* zoom = zoomObj.get()) {
                // From the world's origin, as the rig was set up around it.
                const Vector3 flat(hit.point.x, 0, hit.point.z);
                // A hit at (3, 1, 4) gives 5; one at (30, 0, 40) gives 50, which is held to 10.
                const float d = Mathf::Clamp(flat.magnitude(), kMinZoom, kMaxZoom);
                zoom->localPosition = Vector3(0, zoom->localPosition.y, d);
            }
    }
    startY = transform()->eulerAngles().y;
    if (Transform* w = worldObj.get()) w->setRotation(Quaternion::Euler(0, startY, 0));
}
