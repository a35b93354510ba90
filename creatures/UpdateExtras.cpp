/*
 * Lifts its object out of view or scrolls two textures, chosen by status. Start's routine looks up
 * the camera, waits and sets isReady, which opens the rising branch of Update; the scrolling
 * branch needs neither.
 */
#include "creatures/UpdateExtras.h"

#include "controllers/Brain.h"
#include "controllers/BrainTutorial.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "services/staticV.h"

void UpdateExtras::Start() {
    StartCoroutine(startRoutine());
}

Routine UpdateExtras::startRoutine() {
    if (status == 3) co_return;
    if (staticV::tutorialScene) {
        if (GameObject* b = GameObject::Find("BrainTutorial")) {
            brainTutorial = b->GetComponent<BrainTutorial>();
            if (BrainTutorial* bt = brainTutorial.get()) obj1 = bt->mainCamera.get();
        }
    } else if (GameObject* b = GameObject::Find("Brain")) {
        brain = b->GetComponent<Brain>();
        if (Brain* br = brain.get()) obj1 = br->mainCamera.get();
    }
    co_await WaitForSeconds(2);
    isReady = true;
}

void UpdateExtras::Update() {
    if (status == 3) {
        aValue += 0.012f;
        if (!(aValue > -1 && aValue < 1)) aValue = 0;
        if (mat1 && mat2) {
            mat1->mainTextureOffset = Vector2(aValue, aValue);
            mat2->mainTextureOffset = Vector2(-3 * aValue, -3 * aValue);
        }
        return;
    }
    if (status != 1 || !isReady) return;
    Transform* t = transform();
    Vector3 p = t->position();
    // The step is per frame, not per second: 0.033 is about 2 units a second at 60 frames.
    p.y += YAmount;
    t->setPosition(p);
    // Without a camera only the fixed height counts.
    const GameObject* cam = obj1.get();
    // With the camera at 2 the floor of 8 decides; with it at 7 the object goes above 10.
    const bool aboveCamera = !cam || p.y > cam->transform()->position().y + 3;
    if (aboveCamera && p.y > 8) Destroy(gameObject());
}
