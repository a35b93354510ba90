/*
 * Eases x and z separately, one step a frame, with `velocity` carrying each axis's state to the
 * next frame; without a target the object stays put.
 */
#include "controllers/FollowTargetKel.h"

#include "controllers/SmoothDamp.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FollowTargetKel::Start() {
    ready = true;
}

void FollowTargetKel::LateUpdate() {
    Transform* t = target.get();
    if (!ready || !t) return;
    Vector3 at = transform()->position();
    const Vector3 to = t->position();
    at.x = SmoothDamp::Step(at.x, to.x, velocity.x, smoothTime, Time::deltaTime);
    at.z = SmoothDamp::Step(at.z, to.z, velocity.z, smoothTime, Time::deltaTime);
    transform()->setPosition(at);
}
