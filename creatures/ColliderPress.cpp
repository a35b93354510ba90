/*
 * Turns mouse button 0 into down, drag and up steps, with held_ carrying a hold from one call to
 * the next.
 */
#include "creatures/ColliderPress.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

ColliderPress::Steps ColliderPress::poll(const Camera* camera, const GameObject* object) {
    Steps s;
    if (Input::GetMouseButtonDown(0)) {
        RaycastHit hit;
        if (camera && object && Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition), hit) &&
            hit.gameObject() == object) {
            held_ = true;
            s.down = true;
        }
    } else if (held_ && Input::GetMouseButton(0)) {
        s.drag = true;
    }
    // Not an else branch, so a release seen in the same call as its press still ends the hold.
    if (held_ && Input::GetMouseButtonUp(0)) {
        held_ = false;
        s.up = true;
    }
    return s;
}
