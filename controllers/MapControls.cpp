/*
 * Turns and steps the walking avatar, seats its alpha model and reads taps and drags for the scene
 * that calls it. The functions keep no state: touch positions, the input lock and the ray hit
 * belong to the caller and come in by reference, so a gesture needs the same two positions handed
 * in each frame. WalkStep turns the avatar but only returns the displacement, while
 * KeepNearWalkTarget sets the position itself.
 */
#include "controllers/MapControls.h"

#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUISkin.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/core/Routine.h"

void MapControls::PlaySound(const std::vector<ObjectRef<GameObject>>& sounds, int index) {
    if (index < 0 || index >= static_cast<int>(sounds.size())) return;
    if (GameObject* o = sounds[index].get())
        if (AudioSource* a = o->GetComponent<AudioSource>()) a->Play();
}

Vector3 MapControls::WalkStep(Transform* t, Vector3 target, float forwardSpeed, float dt) {
    Vector3 move;
    if (Vector3::Distance(t->position(), target) > 1.2f) {
        move = target - t->position();
        // Height is dropped so the avatar turns only around the vertical axis. A target straight
        // above or below then leaves no direction, which the length test keeps out of
        // LookRotation.
        move.y = 0;
        if (move.sqrMagnitude() > 1e-10f)
            t->setRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(move), dt * 9));
        t->setEulerAngles(Vector3(0, t->eulerAngles().y, 0));
        // The step follows the facing, not the target direction, so the avatar walks a curve while
        // the turn closes: at dt 0.02 the Slerp covers 0.18 of what remains.
        move = t->forward() * forwardSpeed * dt;
    }
    move.y += Physics::gravity.y * dt;
    return move;
}

void MapControls::KeepNearWalkTarget(Transform* t, const Transform* walkTarget) {
    if (t->position().y < -1) {
        Vector3 p = t->position();
        p.y = 2;
        t->setPosition(p);
    }
    if (walkTarget && Vector3::Distance(t->position(), walkTarget->position()) > 66)
        t->setPosition(walkTarget->position() + Vector3(1, 1, 1));
}

PlayerModel* MapControls::SeatAlphaModel(AnimalStats* master, GameObject* model, int species) {
    model->transform()->localPosition = Vector3();
    model->transform()->localRotation = Quaternion::identity();
    PlayerModel* pm = model->GetComponent<PlayerModel>();
    master->pm = pm;
    master->setupAnimal(species);
    // setupAnimal has to run first, since it fills yHeight. The position was zeroed above, so
    // species 39 ends up exactly 1.5 high.
    if (master->yHeight > 0) model->transform()->localPosition.y += master->yHeight;
    model->SetActive(true);
    return pm;
}

GameObject* MapControls::TouchedObject(GameObject* mainCamera, Vector3 screenPoint, RaycastHit& hit) {
    Camera* cam = mainCamera ? mainCamera->GetComponent<Camera>() : nullptr;
    if (!cam || !Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit)) return nullptr;
    return hit.gameObject();
}

void MapControls::MoveWalkTarget(GameObject* walkTarget, Vector3 point) {
    if (!walkTarget) return;
    const Vector3 g = walkTarget->transform()->position();
    walkTarget->transform()->setPosition(Vector3(point.x, g.y, point.z));
}

void MapControls::ScaleHudFonts(GUISkin* s, float hs) {
    if (!s) return;
    s->customStyles[3].fontSize = Mathf::Truncate(20 * hs);
    s->customStyles[5].fontSize = Mathf::Truncate(12 * hs);
    s->button.fontSize = Mathf::Truncate(7 * hs);
}

TouchGesture MapControls::SingleTouch(const Touch& touch, Vector3& first, Vector3& last, float minDistance) {
    const Vector3 pos(touch.position.x, touch.position.y, 0);
    // Each axis is tested alone, so with a minDistance of 10 a shift of 8 on both still taps. A
    // finger that drags out and comes back before lifting also taps.
    const auto beyond = [&] {
        return Mathf::Abs(last.x - first.x) > minDistance || Mathf::Abs(last.y - first.y) > minDistance;
    };
    switch (touch.phase) {
        case TouchPhase::Began:
            first = pos;
            last = pos;
            return TouchGesture::None;
        case TouchPhase::Ended:
            last = pos;
            return beyond() ? TouchGesture::None : TouchGesture::Tap;
        case TouchPhase::Moved:
            last = pos;
            return beyond() ? TouchGesture::Drag : TouchGesture::None;
        default:
            return TouchGesture::None;
    }
}

Routine MapControls::TouchLock(bool& open, float time) {
    open = false;
    co_await WaitForSeconds(time);
    open = true;
}
