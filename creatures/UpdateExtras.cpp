#include "creatures/UpdateExtras.h"

#include "controllers/Brain.h"
#include "engine/render/Camera.h"
#include "services/staticV.h"

void UpdateExtras::Start() {
    StartCoroutine(startRoutine());
}

Routine UpdateExtras::startRoutine() {
    if (status == 3) co_return;
    if (staticV::tutorialScene) {
        // The tutorial's controller drives the main camera.
        if (Camera* cam = Camera::main()) obj1 = cam->gameObject();
    } else if (GameObject* b = GameObject::Find("Brain")) {
        brain = b->GetComponent<Brain>();
        if (Brain* br = brain.get()) obj1 = br->mainCamera.get();
    }
    co_await WaitForSeconds(2);
    isReady = true;
}

void UpdateExtras::Update() {
    if (status != 1 || !isReady) return;
    Transform* t = transform();
    Vector3 p = t->position();
    p.y += YAmount;
    t->setPosition(p);
    // Without a camera only the fixed height counts.
    const GameObject* cam = obj1.get();
    const bool aboveCamera = !cam || p.y > cam->transform()->position().y + 3;
    if (aboveCamera && p.y > 8) Destroy(gameObject());
}
