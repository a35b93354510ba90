/*
 * Update waits for `gyroEnabled`, which Start sets last, once the container is turned and `rot` is
 * filled; without a gyroscope it stays false and the object keeps its rotation.
 */
#include "controllers/GyroControl.h"

#include "engine/input/Input.h"

void GyroControl::Start() {
    GameObject* container = GameObject::Create("Camera Container");
    cameraContainer = container;
    container->transform()->setPosition(transform()->position());
    transform()->SetParent(container->transform());
    if (!Gyroscope::Supported()) return;
    Input::gyro.enabled = true;
    container->transform()->setRotation(Quaternion::Euler(90, 90, 0));
    rot = Quaternion(0, 0, 1, 0);
    gyroEnabled = true;
}

void GyroControl::Update() {
    if (gyroEnabled) transform()->localRotation = Input::gyro.attitude * rot;
}
