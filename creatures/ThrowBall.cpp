/*
 * Turns a press, drag and release on the ball into a throw and settles whether it hit. While the
 * ball is held, the drag records timed positions and frameStep watches the motion for circling,
 * which charges a curve throw. Release derives a force from the latest samples, lets go of the
 * ball and starts a timer. A hit then books the rewards in Brain, while a miss brings a new ball
 * or ends the catch. isThrowing guards the order: 0 ready, 1 in flight, 2 flight time over.
 */
#include "creatures/ThrowBall.h"

#include "controllers/Brain.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

const MessageTable* ThrowBall::messageTable() const {
    static const MessageTable table{
        {"resetCatcher", &ThrowBall::resetCatcher},
        {"BallHitTarget", &ThrowBall::BallHitTarget},
    };
    return &table;
}

bool ThrowBall::DragPlane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // A ray nearly parallel to the plane would divide by almost zero.
    if (Mathf::Abs(along) < 1e-6f) {
        enter = 0;
        return false;
    }
    // With the plane 10 units away along the normal and a ray at 60 degrees to it, along is 0.5
    // and enter is 20. A crossing behind the origin comes out negative and counts as a miss.
    enter = Vector3::Dot(point - ray.origin, normal) / along;
    return enter > 0;
}

// ---- Creation and activation.

void ThrowBall::Awake() {
    // Saved before the reset, which moves this object to that very position.
    startPosOrigin = transform()->position();
    resetCatcher();
}

void ThrowBall::OnEnable() {
    if (GameObject* shadow = ballShadow.get()) shadow->SetActive(false);
    if (Brain* b = brain.get()) {
        // Stays at -1 until enableWait sets 0 two seconds later; a hit moves it on to 1.
        b->catchStatus = -1;
        b->catchChances = b->catchChancesMax;
        b->catchXP = 1;
        b->catchSE = 1;
        b->catchXPBONUS = 0;
        b->catchSEBONUS = 0;
        b->catchBonusText = "no";
        b->showCatchRewardIcon = false;
    }
    resetCatcher();
    StartCoroutine(enableWait());
}

Routine ThrowBall::enableWait() {
    co_await WaitForSeconds(2.0);
    if (Brain* b = brain.get()) b->catchStatus = 0;
    showRunButton = true;
}

// Makes the catcher ready for another throw, on activation and after a miss. The target falls back
// to the marker when no animal is set. The new ball arrives only a second later, and presses find
// no ball until then.
void ThrowBall::resetCatcher() {
    Brain* b = brain.get();
    Transform* animal = b ? b->enemyMapAIObj.get() : nullptr;
    target = animal ? animal : targetMarker.get();
    hitTarget = false;
    showRunButton = true;
    transform()->setPosition(startPosOrigin);
    isThrowing = 0;
    setCatchObject3(false);
    StartCoroutine(GetBallRoutine(1.0f));
}

Routine ThrowBall::GetBallRoutine(float delay) {
    co_await WaitForSeconds(delay);
    // Resets can overlap, since both Awake and OnEnable make one, so a ball from the earlier reset
    // is removed before another is made.
    if (GameObject* old = currentBall.get()) {
        if (GameObject* shadow = ballShadow.get()) shadow->SetActive(false);
        Destroy(old);
    }
    currentBall = ball ? Instantiate(ball, startPosOrigin, Quaternion::identity()) : nullptr;
    // It only collides once thrown.
    if (GameObject* fresh = currentBall.get())
        if (Collider* c = fresh->GetComponent<Collider>()) c->enabled = false;
}

// ---- The frame.

void ThrowBall::Update() {
    // Presses on this collider, as the catch camera sees them; a drag and a release belong to the press
    // that landed here.
    if (Input::GetMouseButtonDown(0)) {
        Camera* cam = mainCamera.get();
        RaycastHit hit;
        // frameStep keeps this object on top of the ball, so hitting this collider means touching
        // the ball.
        if (cam && Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition), hit) &&
            hit.gameObject() == gameObject()) {
            pointerHeld_ = true;
            OnMouseDown();
        }
    } else if (pointerHeld_ && Input::GetMouseButton(0)) {
        OnMouseDrag();
    }
    // A separate test rather than another else, so a press and release within one frame are both
    // handled.
    if (pointerHeld_ && Input::GetMouseButtonUp(0)) {
        pointerHeld_ = false;
        OnMouseUp();
    }
    // Runs after the drag so that it compares the ball's position of this frame with that of the
    // last.
    frameStep();
}

// Keeps the collider on the waiting ball and, while it is held, detects circling. Moving frames
// add to the charge and turn the inner ball; a frame without movement starts the spin-down, which
// later clears the charge.
void ThrowBall::frameStep() {
    if (isThrowing != 0) return;
    if (Brain* b = brain.get(); b && b->messageStatus != 0) return;
    GameObject* ballObj = currentBall.get();
    if (ballObj) transform()->setPosition(ballObj->transform()->position());
    if (!ballObj || !isGettingDirection) return;

    // Pointer angle about the inner ball's local position taken as a world point.
    float a = 0;
    Transform* child = currentBallChild.get();
    if (Camera* cam = mainCamera.get(); cam && child) {
        const Vector3 centre = cam->WorldToScreenPoint(child->localPosition);
        // The factor turns radians into degrees.
        a = Mathf::Atan2(Input::mousePosition.y - centre.y, Input::mousePosition.x - centre.x) * 57.29578f;
    }

    const Vector3 here = ballObj->transform()->position();
    // The test is for no movement at all. StopRotation clears isStartRoate as its first step, so a
    // ball that keeps still does not start one spin-down after another.
    if (Vector3::Distance(here, lastThrowBallPosition) == 0.0f) {
        if (isStartRoate) StartCoroutine(StopRotation(angleDirection, 0.5f));
    } else {
        if (isStartRoate) {
            const Vector3 d = here - lastThrowBallPosition;
            // The comparison is signed: a step of (0.02, -0.05) charges totalX and one of (-0.02,
            // 0.01) charges totalY. A straight pull upward charges only totalY, so reaching both
            // limits takes movement that changes direction, as circling does.
            if (d.x > d.y)
                totalX += kChargeStep;
            else if (d.y > d.x)
                totalY += kChargeStep;
            if (totalX >= kCharged && totalY >= kCharged) {
                isCurveThrow = true;
                if (ParticleSystem* ps = curveParticle.get()) {
                    // The object is activated before playing because stopCurveParticle leaves it
                    // inactive.
                    ps->gameObject()->SetActive(true);
                    if (ps->isStopped()) ps->Play();
                    ps->transform()->setPosition(here);
                }
                if (GameObject* s = soundCurve.get())
                    if (AudioSource* audio = s->GetComponent<AudioSource>(); audio && !audio->isPlaying())
                        audio->Play();
            }
        } else {
            StartCoroutine(ResetPoint());
        }
        isStartRoate = true;
        // Each moving frame votes by whether the pointer angle grew, and the majority sets the
        // turn. Counting votes softens single odd frames, such as the jump from 180 to -180
        // degrees.
        if (a > lastAngel)
            ++dLeft;
        else
            ++dRight;
        if (dLeft < dRight) {
            angleDirection = 1;
            if (child) child->Rotate(Vector3(0, 0, 20));
        } else {
            angleDirection = -1;
            if (child) child->Rotate(Vector3(0, 0, -20));
        }
    }
    lastAngel = a;
    lastThrowBallPosition = here;
}

Routine ThrowBall::ResetPoint() {
    co_await WaitForSeconds(0.01);
    // Only when a spin-down began meanwhile.
    if (isStartRoate) co_return;
    // Movement that starts from rest begins with an empty charge and fresh samples, so earlier
    // motion does not count toward this throw.
    totalX = totalY = 0;
    dLeft = dRight = 0;
    isCurveThrow = false;
    if (GameObject* b = currentBall.get()) startPos = b->transform()->position();
    restartSamples();
    stopCurveParticle();
}

Routine ThrowBall::rotate(Quaternion from, Quaternion to, float t) {
    // A duration of 0 or less starts at the end, so the final rotation is set in a single pass.
    float p = t > 0 ? 0.0f : 1.0f;
    for (;;) {
        if (t > 0) p += Time::deltaTime / t;
        if (Transform* child = currentBallChild.get()) child->localRotation = Quaternion::Slerp(from, to, p);
        if (p >= 1) co_return;
        co_await NextFrame();
    }
}

Routine ThrowBall::StopRotation(int direction, float t) {
    // Cleared first, because a true value later in this routine is the sign that the ball moves
    // again.
    isStartRoate = false;
    float p = 0;
    for (;;) {
        p += t > 0 ? Time::deltaTime / t : 1.0f;
        if (Transform* child = currentBallChild.get(); child && !isStartRoate) {
            // The turning speed fades linearly to zero. With rotationSpeed 100, totalX 1 and
            // direction 1 it is 40 x 50 = 2000 degrees per second halfway through.
            const float turn = (direction == 1 ? 40.0f : -40.0f) * Mathf::Lerp(rotationSpeed * totalX, 0, p);
            child->Rotate(Vector3(0, 0, turn * Time::deltaTime));
        }
        if (p >= 1) break;
        co_await NextFrame();
    }
    // Moving the ball again meanwhile cancels the reset.
    if (isStartRoate) co_return;
    totalX = totalY = 0;
    dLeft = dRight = 0;
    isCurveThrow = false;
    rotationSpeed = 100;
    stopCurveParticle();
}

// ---- Press, drag, release.

void ThrowBall::OnMouseDown() {
    if (isThrowing != 0) return;
    Brain* b = brain.get();
    if (b && b->messageStatus != 0) return;
    if (b && (!b->enemyMapAIDefeated || !b->enemyMapAIObj)) {
        // The animal is no longer there.
        b->endCatch(0);
        return;
    }
    GameObject* ballObj = currentBall.get();
    Camera* cam = mainCamera.get();
    if (!ballObj || !cam) return;

    const Vector3 here = ballObj->transform()->position();
    // The drag plane passes through the ball and faces the camera, so pointer rays can be turned
    // into positions at the ball's depth.
    plane.normal = cam->transform()->forward();
    plane.point = here;
    const Ray ray = cam->ScreenPointToRay(Input::mousePosition);
    float enter = 0;
    // Remembers where on the ball the finger landed, or the ball would jump to it. With the ball
    // at x = 1 and the ray at 1.2 the offset is -0.2, and the first drag gives 1 again.
    if (plane.Raycast(ray, enter)) v3Offset = here - ray.GetPoint(enter);
    ObjectMouseDown = true;

    restartSamples();
    isCurveThrow = false;
    totalX = totalY = 0;
    dLeft = dRight = 0;
    isGettingDirection = true;

    ballObj->SendMessage("SetIsThrowed", true);
    // Looked up on each press because every throw uses a new ball.
    currentBallChild = ballObj->transform()->Find("Ball");
    // One sampler at a time: a second one would make both direction samples equal.
    if (direction_.running()) StopCoroutine(direction_);
    direction_ = StartCoroutine(GettingDirection());
}

Routine ThrowBall::GettingDirection() {
    do {
        GameObject* ballObj = currentBall.get();
        Camera* cam = mainCamera.get();
        if (ballObj && cam) {
            const Vector3 at = ballObj->transform()->position();
            const Vector3 screen = cam->WorldToScreenPoint(at);
            // Shifts the previous sample back. If both are equal on release, the ball had stopped
            // moving and OnMouseUp refuses the throw.
            lastPos = startPos;
            startPos =
                cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, at.z - cam->transform()->position().z));
        }
        co_await WaitForSeconds(0.01);
    } while (isGettingDirection);
}

void ThrowBall::OnMouseDrag() {
    GameObject* ballObj = currentBall.get();
    Camera* cam = mainCamera.get();
    if (!ObjectMouseDown || !ballObj || !cam) return;
    const Ray ray = cam->ScreenPointToRay(Input::mousePosition);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return;
    const Vector3 hit = ray.GetPoint(enter);
    Transform* t = ballObj->transform();
    // Sideways and up and down with the finger, never in depth.
    t->setPosition(Vector3(hit.x + v3Offset.x, hit.y + v3Offset.y, t->position().z));

    const Vector3 now = t->position();
    // Tiny moves are not recorded, so holding the ball still leaves the last sample's time old and
    // makes the measured speed at release lower.
    if (!ballPos.empty() && Vector3::Distance(now, ballPos.back()) < 0.01f) return;
    if (static_cast<int>(ballPos.size()) >= kMaxSamples) {
        // Both lists drop their oldest entry together, which keeps a position and its time at the
        // same index.
        ballPos.erase(ballPos.begin());
        ballTime.erase(ballTime.begin());
    }
    ballPos.push_back(now);
    ballTime.push_back(Time::time);
}

void ThrowBall::clearMouseDown() {
    ObjectMouseDown = false;
}

void ThrowBall::OnMouseUp() {
    if (isThrowing != 0) return;
    Brain* b = brain.get();
    if (b && b->messageStatus != 0) return;
    stopCurveParticle();
    isGettingDirection = false;
    GameObject* ballObj = currentBall.get();
    if (!ballObj) return;

    const Vector3 here = ballObj->transform()->position();
    const int n = Mathf::Min(static_cast<int>(ballPos.size()), static_cast<int>(ballTime.size()));
    // Speed is measured from the third newest sample, or from the oldest when there are fewer: 5
    // samples give index 2, 2 samples give index 0.
    const int k = Mathf::Max(n - 3, 0);
    const Vector3 from = n > 0 ? ballPos[k] : here;
    const Vector3 d = here - from;
    // Still moving at the end, upward, and far enough: anything else is no throw.
    if (n == 0 || lastPos == startPos || here.y <= from.y || d.magnitude() < 0.02f) {
        ballObj->SendMessage("ResetBall");
        return;
    }

    // A sample from this very frame would divide by zero; the clamp takes the huge speed.
    const float elapsed = Mathf::Max(Time::time - ballTime[k], 1e-6f);
    // The length of the drag doubles as forward speed. A drag of (0.3, 0.4) in 0.1 seconds gives
    // (3, 4, 5), and halving the first two leaves (1.5, 2, 5) before the clamp.
    Vector3 v = Vector3(d.x, d.y, d.magnitude()) / elapsed;
    v.x *= 0.5f;
    v.y *= 0.5f;
    v = Vector3(Mathf::Clamp(v.x, minThrow.x, maxThrow.x), Mathf::Clamp(v.y, minThrow.y, maxThrow.y),
                Mathf::Clamp(v.z, minThrow.z, maxThrow.z));

    ballObj->SendMessage("SetIsThrowed", true);
    if (Transform* aim = target.get(); aim && isCurveThrow) {
        // A curve throw flies slightly slower but not below 2.3, so 2.35 becomes 2.3. The sign
        // sent next tells on which side of the target the ball was released.
        v.z = Mathf::Max(v.z - 0.1f, 2.3f);
        ballObj->SendMessage("SetCurve", here.x >= aim->position().x ? 0.2f : -0.2f);
    }
    if (Collider* c = ballObj->GetComponent<Collider>()) c->enabled = true;
    if (Rigidbody* rb = ballObj->GetComponent<Rigidbody>()) {
        rb->useGravity = true;
        rb->AddForce(v * factor, ForceMode::Force);
    }

    // Let go of the ball in flight, or the next GetBallRoutine would destroy it.
    currentBall = nullptr;
    playSound(25);
    isThrowing = 1;
    // Paid on release, so a hit is rewarded by the chances left after this throw.
    if (b) b->catchChances -= 1;
    StartCoroutine(throwWait());
    playSound(26);
}

// ---- After the throw.

Routine ThrowBall::throwWait() {
    co_await WaitForSeconds(4.0);
    // From here BallHitTarget refuses late touches.
    isThrowing = 2;
    co_await WaitForSeconds(0.1);
    // After a hit, HitTarget decides how the catch goes on.
    if (hitTarget) co_return;
    Brain* b = brain.get();
    if (b && b->catchChances <= 0) {
        playSound(23);
        b->endCatch(0);
    } else {
        playSound(22);
        resetCatcher();
    }
}

void ThrowBall::BallHitTarget(bool isCurve) {
    // Only the ball in flight scores, once: not a second touch, nor one after the miss was counted.
    if (isThrowing != 1 || hitTarget) return;
    StartCoroutine(HitTarget(isCurve));
}

Routine ThrowBall::HitTarget(bool isCurve) {
    playSound(24);
    // The sound follows the charge at release, while the bonus below follows the flag passed in
    // with the hit.
    if (isCurveThrow) playSound(9);
    Brain* b = brain.get();
    if (b) {
        if (isCurve) {
            b->catchSEBONUS = 5;
            b->catchXPBONUS = 5;
            b->catchBonusText = "yes";
        } else {
            b->catchBonusText = "no";
        }
    }
    // Set before the wait below, so throwWait sees the hit and does not count a miss.
    hitTarget = true;
    if (b) b->showCatchRewardIcon = false;
    showRunButton = false;
    setCatchObject3(true);
    if (b) {
        // With catchXP at 1 and 4 chances left, the catch is worth 5. An earlier throw on target
        // therefore earns more.
        b->catchXP = b->catchXP + b->catchChances;
        b->catchSE = b->catchChances + b->combatSEBonus + 1;
    }
    co_await WaitForSeconds(2.0);
    // Brain is fetched again because it may have gone during the two seconds.
    if (Brain* after = brain.get()) after->catchStatus = 1;
}

// ---- Helpers.

void ThrowBall::playSound(int index) const {
    if (Brain* b = brain.get()) b->playSound(index);
}

void ThrowBall::setCatchObject3(bool on) const {
    Brain* b = brain.get();
    // The entry used is index 3, so shorter lists are skipped.
    if (!b || b->catchObjects.size() < 4) return;
    if (GameObject* o = b->catchObjects[3].get()) o->SetActive(on);
}

void ThrowBall::stopCurveParticle() {
    if (ParticleSystem* ps = curveParticle.get()) {
        ps->Stop();
        ps->gameObject()->SetActive(false);
    }
}

void ThrowBall::restartSamples() {
    ballPos.clear();
    ballTime.clear();
    // The current position becomes the first sample, giving a release something to measure from.
    // Without a ball both lists stay empty.
    if (GameObject* b = currentBall.get()) {
        ballPos.push_back(b->transform()->position());
        ballTime.push_back(Time::time);
    }
}
