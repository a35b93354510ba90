/*
 * Turns presses on the object's collider into holding, charging and throwing the ball on offer.
 * Each frame Update passes on press, drag and release first, then frameStep moves the thrower onto
 * the ball and counts its motion for spin and curve charge. While the ball is held,
 * GettingDirection keeps its last two timed positions in lastPos and startPos, and the drag fills
 * ballPos and ballTime in step. The release reads both records to choose between a throw and a
 * ResetBall message. After a throw currentBall is null until placeBall offers another.
 */
#include "creatures/CatchThrower.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

bool CatchThrower::DragPlane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero.
    if (Mathf::Abs(along) < 1e-6f) {
        enter = 0;
        return false;
    }
    // Negative when the plane lies behind the ray's origin: with the plane at z 5 and the origin
    // at z 0, direction +z gives 5 and direction -z gives -5, which counts as a miss.
    enter = Vector3::Dot(point - ray.origin, normal) / along;
    return enter > 0;
}

// ---- The frame.

void CatchThrower::Update() {
    const ColliderPress::Steps steps = press_.poll(mainCamera.get(), gameObject());
    if (steps.down) OnMouseDown();
    if (steps.drag) OnMouseDrag();
    if (steps.up) OnMouseUp();
    frameStep();
}

void CatchThrower::frameStep() {
    GameObject* ballObj = currentBall.get();
    // Done before the test for a held ball, so the press collider also follows a ball that is
    // hopping or gliding.
    if (ballObj) transform()->setPosition(ballObj->transform()->position());
    if (!ballObj || !isGettingDirection) return;

    // Pointer angle about the inner ball's local position taken as a world point.
    float a = 0;
    Transform* child = currentBallChild.get();
    if (Camera* cam = mainCamera.get(); cam && child) {
        const Vector3 centre = cam->WorldToScreenPoint(child->localPosition);
        a = Mathf::Atan2(Input::mousePosition.y - centre.y, Input::mousePosition.x - centre.x) * 57.29578f;
    }

    const Vector3 here = ballObj->transform()->position();
    if (Vector3::Distance(here, lastThrowBallPosition) == 0.0f) {
        // StopRotation lowers isStartRoate, so a ball that stays still does not start a new
        // spin-down every frame.
        if (isStartRoate) StartCoroutine(StopRotation(angleDirection, 0.5f));
    } else {
        if (isStartRoate) {
            // The signed steps are compared: moving right feeds totalX, moving left feeds totalY.
            // A drag in one constant direction fills only one of them, and since both must reach
            // kCharged, the ball has to change direction to charge.
            const Vector3 d = here - lastThrowBallPosition;
            if (d.x > d.y)
                totalX += rules.chargeStep;
            else if (d.y > d.x)
                totalY += rules.chargeStep;
            if (totalX >= kCharged && totalY >= kCharged) {
                isCurveThrow = true;
                if (ParticleSystem* ps = curveParticle.get()) {
                    ps->gameObject()->SetActive(true);
                    if (ps->isStopped()) ps->Play();
                    ps->transform()->setPosition(here);
                }
                curveCharged();
            }
        } else {
            spinStarted();
        }
        // The first moving frame after a standstill only raises this flag; charge is added from
        // the next moving frame on.
        isStartRoate = true;
        if (a > lastAngel)
            ++dLeft;
        else
            ++dRight;
        // The majority since the last restart decides the turn, so a single jittery frame rarely
        // flips it; a tie goes to the else branch.
        if (dLeft < dRight) {
            angleDirection = 1;
            if (child) child->Rotate(Vector3(0, 0, rules.spinStep));
        } else {
            angleDirection = -1;
            if (child) child->Rotate(Vector3(0, 0, -rules.spinStep));
        }
    }
    lastAngel = a;
    lastThrowBallPosition = here;
}

void CatchThrower::restartSpinCount() {
    // Only when a spin-down began meanwhile.
    if (isStartRoate) return;
    totalX = totalY = 0;
    dLeft = dRight = 0;
    isCurveThrow = false;
    // The next sampler step copies this into lastPos, so the direction is measured from here.
    if (GameObject* b = currentBall.get()) startPos = b->transform()->position();
    restartSamples();
    stopCurveParticle();
}

Routine CatchThrower::rotate(Quaternion from, Quaternion to, float t) {
    float p = t > 0 ? 0.0f : 1.0f;
    for (;;) {
        if (t > 0) p += Time::deltaTime / t;
        if (Transform* child = currentBallChild.get()) child->localRotation = Quaternion::Slerp(from, to, p);
        // Tested after the pose is written, so the last pass still sets the end pose; with t at
        // zero or below that is the first pass.
        if (p >= 1) co_return;
        co_await NextFrame();
    }
}

Routine CatchThrower::StopRotation(int direction, float t) {
    // Also the cancel signal: frameStep raises it when the ball moves again, which ends the
    // turning here and skips the reset.
    isStartRoate = false;
    float p = 0;
    for (;;) {
        p += t > 0 ? Time::deltaTime / t : 1.0f;
        if (Transform* child = currentBallChild.get(); child && !isStartRoate) {
            // The turn fades linearly to nothing. With rotationSpeed 2 and totalX 2 it begins near
            // 160 degrees per second and passes 80 half way through.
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

void CatchThrower::OnMouseDown() {
    GameObject* ballObj = currentBall.get();
    Camera* cam = mainCamera.get();
    if (!ballObj || !cam) return;

    const Vector3 here = ballObj->transform()->position();
    plane.normal = cam->transform()->forward();
    plane.point = here;
    const Ray ray = cam->ScreenPointToRay(Input::mousePosition);
    float enter = 0;
    // Keeps the ball from jumping so that its centre sits under the finger; OnMouseDrag adds this
    // offset to every hit point.
    if (plane.Raycast(ray, enter)) v3Offset = here - ray.GetPoint(enter);
    ObjectMouseDown = true;

    restartSamples();
    isCurveThrow = false;
    totalX = totalY = 0;
    dLeft = dRight = 0;
    // Must come before the message below, because SetIsThrowed asks the thrower for this flag to
    // decide about the spin.
    isGettingDirection = true;

    ballObj->SendMessage("SetIsThrowed", true);
    // Looked up at each press, since placeBall replaces the ball and its inner child with it.
    currentBallChild = ballObj->transform()->Find("Ball");
    // One sampler at a time: a second one would make both direction samples equal.
    if (direction_.running()) StopCoroutine(direction_);
    direction_ = StartCoroutine(GettingDirection());
}

Routine CatchThrower::GettingDirection() {
    do {
        GameObject* ballObj = currentBall.get();
        Camera* cam = mainCamera.get();
        if (ballObj && cam) {
            const Vector3 at = ballObj->transform()->position();
            const Vector3 screen = cam->WorldToScreenPoint(at);
            // The pair ends up one sampling step apart, so equal values at the release mean that
            // the ball had stopped.
            lastPos = startPos;
            startPos =
                cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, at.z - cam->transform()->position().z));
        }
        co_await WaitForSeconds(0.01);
    } while (isGettingDirection);
}

void CatchThrower::OnMouseDrag() {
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
    // Tiny moves add no sample. A short pause before the release therefore leaves old times in the
    // list, which lengthens the measured time and weakens the throw.
    if (!ballPos.empty() && Vector3::Distance(now, ballPos.back()) < 0.01f) return;
    if (static_cast<int>(ballPos.size()) >= kMaxSamples) {
        // Both lists lose their oldest entry together, because the release reads them by one
        // index.
        ballPos.erase(ballPos.begin());
        ballTime.erase(ballTime.begin());
    }
    ballPos.push_back(now);
    ballTime.push_back(Time::time);
}

void CatchThrower::clearMouseDown() {
    ObjectMouseDown = false;
}

void CatchThrower::endHold() {
    stopCurveParticle();
    isGettingDirection = false;
}

void CatchThrower::OnMouseUp() {
    endHold();
    GameObject* ballObj = currentBall.get();
    if (!ballObj) return;

    const Vector3 here = ballObj->transform()->position();
    const int n = Mathf::Min(static_cast<int>(ballPos.size()), static_cast<int>(ballTime.size()));
    // Speed is measured from the third newest sample, so only the end of the drag counts: five
    // samples give index 2, two samples give index 0.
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
    // The length of the flick becomes the forward speed. A move of (0.3, 0.4) in 0.1 s gives (3,
    // 4, 5), halved sideways and upward to (1.5, 2, 5). The default bounds leave that as it is,
    // and factor 230 makes the force (345, 460, 1150).
    Vector3 v = Vector3(d.x, d.y, d.magnitude()) / elapsed;
    v.x *= 0.5f;
    v.y *= 0.5f;
    v = Vector3(Mathf::Clamp(v.x, minThrow.x, maxThrow.x), Mathf::Clamp(v.y, minThrow.y, maxThrow.y),
                Mathf::Clamp(v.z, minThrow.z, maxThrow.z));

    // Sent again now that the hold is over: this time it starts the spin and measures throwPos
    // from the release point.
    ballObj->SendMessage("SetIsThrowed", true);
    // Without a target there is no side to curve toward: the throw goes straight.
    if (Transform* aim = target.get(); aim && isCurveThrow) {
        // A curved throw goes slightly slower forward but never below 2.3: 5 becomes 4.9, while
        // 1.5 is raised to 2.3.
        v.z = Mathf::Max(v.z - 0.1f, 2.3f);
        ballObj->SendMessage("SetCurve", here.x >= aim->position().x ? 0.2f : -0.2f);
    }
    if (Collider* c = ballObj->GetComponent<Collider>()) c->enabled = true;
    if (Rigidbody* rb = ballObj->GetComponent<Rigidbody>()) {
        rb->useGravity = true;
        rb->AddForce(v * factor, ForceMode::Force);
    }
    // Cleared before the hook, so that a new offer made from there cannot destroy the ball in
    // flight.
    currentBall = nullptr;
    thrown();
}

// ---- Balls.

Routine CatchThrower::GetBallRoutine(float delay) {
    co_await WaitForSeconds(delay);
    placeBall();
}

void CatchThrower::placeBall() {
    // Only a ball still on offer is replaced; one already thrown is no longer in currentBall and
    // removes itself.
    if (GameObject* old = currentBall.get()) {
        if (GameObject* s = shadow()) s->SetActive(false);
        Destroy(old);
    }
    currentBall = ball ? Instantiate(ball, restPoint(), Quaternion::identity()) : nullptr;
    // It only collides once thrown.
    if (GameObject* fresh = currentBall.get())
        if (Collider* c = fresh->GetComponent<Collider>()) c->enabled = false;
}

// ---- Helpers.

void CatchThrower::stopCurveParticle() {
    if (ParticleSystem* ps = curveParticle.get()) {
        ps->Stop();
        ps->gameObject()->SetActive(false);
    }
}

void CatchThrower::restartSamples() {
    ballPos.clear();
    ballTime.clear();
    // Seeds the history with the present position, so even a flick with a single drag sample has a
    // starting point and time.
    if (GameObject* b = currentBall.get()) {
        ballPos.push_back(b->transform()->position());
        ballTime.push_back(Time::time);
    }
}
