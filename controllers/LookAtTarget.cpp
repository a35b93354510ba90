/*
 * Start picks the target once and LateUpdate faces wherever it is now. `status` and the
 * controller's camera or player must be set before Start, as they are not read again.
 */
#include "controllers/LookAtTarget.h"

#include "controllers/Brain.h"
#include "controllers/BrainTutorial.h"
#include "services/staticV.h"

namespace {
Transform* transformOf(const ObjectRef<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->transform() : nullptr;
}
}  // namespace

void LookAtTarget::Start() {
    ObjectRef<GameObject> camera, player;
    if (staticV::tutorialScene) {
        if (GameObject* o = GameObject::Find("BrainTutorial"))
            brainTutorial = o->GetComponent<BrainTutorial>();
        if (BrainTutorial* t = brainTutorial.get()) camera = t->mainCamera, player = t->playerObject;
    } else {
        if (GameObject* o = GameObject::Find("Brain")) brain = o->GetComponent<Brain>();
        if (Brain* b = brain.get()) camera = b->mainCamera, player = b->playerObject;
    }
    // Any other status leaves `target` as it was set beforehand.
    if (status == 0) target = transformOf(camera);
    if (status == 1) target = transformOf(player);
}

void LookAtTarget::LateUpdate() {
    Transform* t = target.get();
    // With no controller or no such object there is no target, and the object keeps its rotation.
    if (!t) return;
    targetRotation = t->position();
    transform()->LookAt(targetRotation);
}
