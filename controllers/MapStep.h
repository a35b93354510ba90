#pragma once
// The map screen's per-frame step and the walk, shared by the map controller and the tutorial's, whose
// fields carry the same names: the camera easing, one finger's taps and drags, the pinch zoom, the
// camera height, the walk toward the walk target with its idle and run animation, the fall guard and
// the leash. The two scenes differ only in the HUD band: the map's top band belongs to its buttons, the
// tutorial has none. Callers run it on the map screen with no popup open, after their own sky step.
#include "controllers/MapControls.h"
#include "creatures/AnimalStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animation.h"

class MapStep {
  public:
    // One frame of the step. `bandFrom`: the input y from which a touch is the HUD's (infinity: no band).
    template <class Controller>
    static void Run(Controller& c, float bandFrom);
    // One frame of walking toward `target`, the alpha's animation following the avatar's speed.
    template <class Controller>
    static void MovePlayer(Controller& c, Vector3 target);
};

template <class Controller>
void MapStep::Run(Controller& c, float bandFrom) {
    Transform* cam = c.mainCamera ? c.mainCamera->transform() : nullptr;
    Transform* holder = c.cameraHolder ? c.cameraHolder->transform() : nullptr;
    // The easing factor climbs from 0 to 1 over 5 s and starts again.
    c.ZoomT += Time::deltaTime / 5;
    if (c.ZoomT > 1) c.ZoomT = 0;
    if (cam && holder) {
        const Vector3 look = holder->position() + Vector3(0, 1.25f, 0) - cam->position();
        cam->setRotation(Quaternion::Slerp(cam->rotation(), Quaternion::LookRotation(look), c.ZoomT));
    }
    float h = cam ? cam->localPosition.y : 0;

    c.horizontalSpeedTemp = 0;
    c.touchTrack.beginStep();
    if (Input::touchCount > 1) c.touchTrack.several();
    if (Input::touchCount == 1) {
        c.touch0 = Input::GetTouch(0);
        const TouchGesture g =
            c.touchTrack.single(c.touch0, c.firstTouch, c.lastTouch, c.touchDistanceMin, bandFrom);
        if (g == TouchGesture::Tap && c.touchWaited) {
            c.objectTouched();
            c.touchWait(0.2f);
        } else if (g == TouchGesture::Drag) {
            c.horizontalSpeedTemp = c.horizontalSpeed * c.touch0.deltaPosition.x;
            if (holder && c.horizontalSpeedTemp != 0)
                holder->Rotate(Vector3::up(), c.horizontalSpeedTemp, Space::World);
        }
    } else if (Input::touchCount == 2) {
        c.touch0 = Input::GetTouch(0);
        c.touch1 = Input::GetTouch(1);
        const float before = Vector2::Distance(c.touch0.position - c.touch0.deltaPosition,
                                               c.touch1.position - c.touch1.deltaPosition);
        const float now = Vector2::Distance(c.touch0.position, c.touch1.position);
        // A finger held still does not zoom.
        if (c.touch0.phase == TouchPhase::Moved && c.touch1.phase == TouchPhase::Moved)
            h = Mathf::Clamp(h + (before - now) * c.ZoomSpeed, static_cast<float>(c.ZoomMin),
                             static_cast<float>(c.ZoomMax));
    }
    if (cam) cam->localPosition.y = h;

    GameObject* guider = c.playerGuider.get();
    GameObject* player = c.playerObject.get();
    if (guider) c.movePlayer(guider->transform()->position());
    if (player) MapControls::KeepNearWalkTarget(player->transform(), guider ? guider->transform() : nullptr);
}

template <class Controller>
void MapStep::MovePlayer(Controller& c, Vector3 target) {
    GameObject* player = c.playerObject.get();
    if (!player) return;
    const auto* stats = c.animalStats.get();
    c.moveDirection =
        MapControls::WalkStep(player->transform(), target, stats ? stats->forwardSpeed : 0, Time::deltaTime);

    CharacterController* cc = c.playerController.get();
    if (GameObject* model = c.playerModel.get())
        if (Animation* anim = model->GetComponent<Animation>(); anim && stats && cc) {
            if (cc->velocity().magnitude() <= 0.1f) {
                anim->CrossFade(stats->idleAni);
            } else {
                if (AnimationState* run = anim->GetState(stats->runAni)) run->speed = stats->forwardSpeedAni;
                anim->CrossFade(stats->runAni);
            }
        }
    if (cc) cc->Move(c.moveDirection);
}
