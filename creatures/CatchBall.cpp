/*
 * Moves the resting ball, spins its inner ball, keeps the shadow under it and pushes a curved
 * throw sideways. Rest, return and throw take turns: the hops run in jumpRoutine, the return in
 * glide_, and SetIsThrowed(true) stops both before the thrower moves the ball. ResetBall starts
 * the return, which ends by starting the hops again. The two removal routines hide the shadow and
 * then destroy the ball's object.
 */
#include "creatures/CatchBall.h"

#include "creatures/CatchThrower.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

const MessageTable* CatchBall::messageTable() const {
    static const MessageTable table{
        {"SetIsThrowed", &CatchBall::SetIsThrowed},
        {"SetCurve", &CatchBall::SetCurve},
        {"ResetBall", &CatchBall::ResetBall},
        {"SetNormalThrow", &CatchBall::SetNormalThrow},
    };
    return &table;
}

// The rest point is wherever the ball stands when it is enabled; hops and the glide back both end
// there.
void CatchBall::OnEnable() {
    initialPosition = transform()->position();
}

void CatchBall::setShadow(bool on) const {
    if (CatchThrower* t = thrower())
        if (GameObject* s = t->shadow()) s->SetActive(on);
}

void CatchBall::startHops() {
    // Two hop loops at once would both write the position, so the old one goes first.
    if (jumpRoutine.running()) StopCoroutine(jumpRoutine);
    jumpRoutine = StartCoroutine(GraduallyJumpRoutine());
}

void CatchBall::Update() {
    if (isRotate)
        if (Transform* child = childBall.get())
            child->Rotate(Vector3((isRotateLeft ? 1.0f : -1.0f) * rules.spinSpeed * Time::deltaTime, 0, 0));
    if (CatchThrower* t = thrower())
        if (GameObject* s = t->shadow()) {
            const Vector3 here = transform()->position();
            Vector3 at = s->transform()->position();
            // Height is left alone, so the shadow stays on its level while the ball hops or flies.
            at.x = here.x;
            at.z = here.z;
            s->transform()->setPosition(at);
        }
}

void CatchBall::FixedUpdate() {
    if (!isCurve) return;
    CatchThrower* t = thrower();
    Transform* target = t ? t->target.get() : nullptr;
    // Remaining z distance to the target. With throwPos 9.5 the drift waits until this has fallen
    // to 8.5, one unit into the flight.
    const float r = target ? target->position().z - transform()->position().z : 0.0f;
    // The drift sets in once the ball has covered 1/9.5 of its way to the target.
    if (r > throwPos - throwPos / 9.5f) return;
    // rampWind sets isWind, which keeps later physics steps from starting a second ramp.
    if (!isWind) StartCoroutine(wind(rules.windSpan));
    // A positive curveFactore pushes toward negative x. With 0.2 the speed grows from 0.2 to 5.2
    // units per second as windFactor climbs from 1 to 26.
    transform()->Translate(Vector3(-curveFactore * windFactor * Time::fixedDeltaTime, 0, 0));
}

// ---- Messages.

void CatchBall::SetIsThrowed(bool value) {
    isThrowed = value;
    CatchThrower* t = thrower();
    // The thrower raises its flag before the message at the press and clears it before the one at
    // the release, so a held ball does not spin by itself and a flying one does.
    isRotate = !(t && t->IsGettingDirection());
    if (value) {
        // Once picked up the ball goes where the finger or the throw takes it: no hop or glide moves it.
        if (jumpRoutine.running()) StopCoroutine(jumpRoutine);
        if (glide_.running()) StopCoroutine(glide_);
    }
    if (t)
        if (Transform* target = t->target.get()) throwPos = target->position().z - transform()->position().z;
}

void CatchBall::SetCurve(float value) {
    curveFactore = value;
    isCurve = true;
}

void CatchBall::ResetBall() {
    // Must be false before the glide ends, because the hop loop it starts quits at once while the
    // ball counts as thrown.
    isThrowed = false;
    if (jumpRoutine.running()) StopCoroutine(jumpRoutine);
    if (glide_.running()) StopCoroutine(glide_);
    glide_ = StartCoroutine(MoveBackToInitialPositionRoutine(0.3f));
}

void CatchBall::SetNormalThrow(float value) {
    curveFactore = value;
    isNormalThrow = true;
}

// ---- Routines.

Routine CatchBall::GraduallyJumpRoutine() {
    struct Phase {
        Vector3 from, to;
        float rate;  // progress per second
    };
    for (;;) {
        if (isThrowed) co_return;
        co_await WaitForSeconds(rules.hopWait);
        // Tested again because the ball may have been picked up during the wait.
        if (isThrowed) co_return;

        transform()->setPosition(initialPosition);
        if (!hopsAllowed()) continue;
        isRotateLeft = !isRotateLeft;
        isRotate = true;
        const Vector3 top = initialPosition + Vector3(0, rules.hopRise, 0);
        const Vector3 low = initialPosition - Vector3(0, rules.hopDip, 0);
        // With a rise of 0.2, a dip of 0.05 and rates of 3.33, 2.33 and 3.67 the phases last about
        // 0.3, 0.43 and 0.27 s, so one hop takes about a second on top of hopWait.
        const Phase phases[3] = {
            {initialPosition, top, rules.riseRate},
            {top, low, rules.fallRate},
            {low, initialPosition, rules.settleRate},
        };
        for (int i = 0; i < 3; ++i) {
            if (i == 2) isRotate = false;
            float p = 0;
            while (p < 1) {
                co_await NextFrame();
                // Capped at 1 so that each phase ends exactly where the next one begins.
                p = Mathf::Min(p + phases[i].rate * Time::deltaTime, 1.0f);
                transform()->setPosition(Vector3::Lerp(phases[i].from, phases[i].to, p));
            }
        }
    }
}

Routine CatchBall::MoveBackToInitialPositionRoutine(float tm) {
    const Vector3 from = transform()->position();
    // A time of zero or less skips the loop and its division, and the ball jumps straight home.
    float p = tm > 0 ? 0.0f : 1.0f;
    while (p < 1) {
        co_await NextFrame();
        p += Time::deltaTime / tm;
        transform()->setPosition(Vector3::Lerp(from, initialPosition, p));
    }
    transform()->setPosition(initialPosition);
    // Undoes the turns that the thrower gave the inner ball while it was held.
    if (Transform* child = childBall.get()) child->localRotation = Quaternion::identity();
    isRotate = false;
    startHops();
}

Routine CatchBall::wind(float t) {
    return rampWind(1, 26, t);
}

Routine CatchBall::rampWind(float from, float to, float t) {
    isWind = true;
    float p = t > 0 ? 0.0f : 1.0f;
    if (p >= 1) windFactor = to;
    while (p < 1) {
        co_await NextFrame();
        p += Time::deltaTime / t;
        windFactor = Mathf::Lerp(from, to, p);
    }
}

Routine CatchBall::stop() {
    isRotate = false;
    co_await WaitForSeconds(rules.floorWait);
    // The shadow belongs to the thrower and would outlive the ball if it were not switched off
    // first.
    setShadow(false);
    Destroy(gameObject());
}

Routine CatchBall::GotCreatureRoutine(ObjectRef<GameObject> creature) {
    co_await WaitForSeconds(rules.caughtWait);
    setShadow(false);
    if (Transform* child = childBall.get()) child->gameObject()->SetActive(false);
    // Called while the ball still exists; the creature is looked up only after the wait, so an
    // override must cope with null.
    caught(creature.get());
    Destroy(gameObject());
}
