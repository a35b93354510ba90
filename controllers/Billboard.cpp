/*
 * Keeps a reference to the main camera from Start and re-aims in Update.
 */
#include "controllers/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void Billboard::Start() {
    _camera = Camera::main();
}

void Billboard::Update() {
    if (Camera* cam = _camera.get()) transform()->LookAt(cam->transform()->position());
}
