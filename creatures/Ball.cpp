/*
 * Runs one throwable ball from waiting through flight to removal. While idle it hops around the
 * position taken in OnEnable; messages sent by name then mark it as thrown, give it a curve or
 * glide it back, and FixedUpdate adds the sideways drift. Touching an animal or the floor starts
 * its removal. The hop and glide routines both write the position, so they must not run at the
 * same time.
 */
#include "creatures/Ball.h"

#include "creatures/ThrowBall.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

const MessageTable* Ball::messageTable() const {
    static const MessageTable table{
        {"SetIsThrowed", &Ball::SetIsThrowed},
        {"SetCurve", &Ball::SetCurve},
        {"ResetBall", &Ball::ResetBall},
        {"SetNormalThrow", &Ball::SetNormalThrow},
    };
    return &table;
}

void Ball::OnEnable() {
    initialPosition = transform()->position();
}

void Ball::Start() {
    if (GameObject* thrower = GameObject::Find("ThrowBall")) throwBall = thrower->GetComponent<ThrowBall>();
    startHops();
    setShadow(true);
}

void Ball::setShadow(bool on) const {
    if (ThrowBall* tb = throwBall.get())
        if (GameObject* shadow = tb->ballShadow.get()) shadow->SetActive(on);
}

void Ball::startHops() {
    if (hops_.running()) StopCoroutine(hops_);
    hops_ = StartCoroutine(GraduallyJumpRoutine());
}

void Ball::Update() {
    if (isRotate)
        if (Transform* child = childBall.get())
            child->Rotate(Vector3((isRotateLeft ? 1.0f : -1.0f) * kSpinSpeed * Time::deltaTime, 0, 0));
    if (ThrowBall* tb = throwBall.get())
        if (GameObject* shadow = tb->ballShadow.get()) {
            const Vector3 here = transform()->position();
            Vector3 s = shadow->transform()->position();
            // The shadow keeps its own height, so it stays down while the ball hops.
            s.x = here.x;
            s.z = here.z;
            shadow->transform()->setPosition(s);
        }
}

void Ball::FixedUpdate() {
    ThrowBall* tb = throwBall.get();
    Transform* target = tb ? tb->target.get() : nullptr;
    // The distance left along z; throwPos is that distance when SetIsThrowed last ran. From a
    // throwPos of 19, the drift waits until 17 or less is left.
    const float r = target ? target->position().z - transform()->position().z : 0.0f;
    if (!isCurve) return;
    // The drift sets in once the ball has covered 1/9.5 of its way to the target.
    if (r > throwPos - throwPos / 9.5f) return;
    if (!isWind) StartCoroutine(wind(0.4f));
    transform()->Translate(Vector3(-curveFactore * windFactor * Time::fixedDeltaTime, 0, 0));
}

void Ball::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other) return;
    // Animals come first: a hit sets isInFloor, so the slower 3.5 s floor removal does not start
    // after it. A ball that met the floor first can still hit, since touchedAnimal does not test
    // isInFloor.
    touchedAnimal(other);
    if (!isInFloor && other->CompareTag("Floor")) {
        isInFloor = true;
        StartCoroutine(stop());
    }
}

void Ball::OnTriggerEnter(Collider* other) {
    if (other) touchedAnimal(other->gameObject());
}

void Ball::touchedAnimal(GameObject* other) {
    // A ball that bounces off the animal and touches it again has still hit once.
    if (!other || !other->CompareTag("Enemy") || hitReported_) return;
    hitReported_ = true;
    isInFloor = true;
    if (ThrowBall* tb = throwBall.get()) tb->BallHitTarget(isCurve);
    StartCoroutine(GotCreatureRoutine(other));
}

// ---- Messages.

void Ball::SetIsThrowed(bool value) {
    isThrowed = value;
    ThrowBall* tb = throwBall.get();
    isRotate = !(tb && tb->IsGettingDirection());
    if (value) {
        // Once picked up the ball goes where the finger or the throw takes it: no hop or glide moves it.
        if (hops_.running()) StopCoroutine(hops_);
        if (glide_.running()) StopCoroutine(glide_);
    }
    if (tb)
        if (Transform* target = tb->target.get()) throwPos = target->position().z - transform()->position().z;
}

void Ball::SetCurve(float value) {
    curveFactore = value;
    isCurve = true;
}

void Ball::ResetBall() {
    // Cleared before the glide, because the hops started at its end would stop at once while
    // isThrowed is true.
    isThrowed = false;
    if (hops_.running()) StopCoroutine(hops_);
    if (glide_.running()) StopCoroutine(glide_);
    glide_ = StartCoroutine(MoveBackToInitialPositionRoutine(0.3f));
}

void Ball::SetNormalThrow(float value) {
    curveFactore = value;
    isNormalThrow = true;
}

// ---- Routines.

Routine Ball::GraduallyJumpRoutine() {
    struct Phase {
        Vector3 from, to;
        float rate;  // progress per second
    };
    for (;;) {
        if (isThrowed) co_return;
        co_await WaitForSeconds(5.0);
        if (isThrowed) co_return;

        transform()->setPosition(initialPosition);
        isRotateLeft = !isRotateLeft;
        isRotate = true;
        const Vector3 top = initialPosition + Vector3(0, 0.2f, 0);
        const Vector3 low = initialPosition - Vector3(0, 0.05f, 0);
        // The stages take about 0.30, 0.43 and 0.27 s, so a hop lasts about 1 s after each 5 s
        // wait. The spin stops for the last stage.
        const Phase phases[3] = {
            {initialPosition, top, 3.3333333f},
            {top, low, 2.3333333f},
            {low, initialPosition, 3.6666667f},
        };
        for (int i = 0; i < 3; ++i) {
            if (i == 2) isRotate = false;
            float p = 0;
            while (p < 1) {
                co_await NextFrame();
                p = Mathf::Min(p + phases[i].rate * Time::deltaTime, 1.0f);
                transform()->setPosition(Vector3::Lerp(phases[i].from, phases[i].to, p));
            }
        }
    }
}

Routine Ball::MoveBackToInitialPositionRoutine(float tm) {
    const Vector3 from = transform()->position();
    // A time of 0 or less skips the loop, and with it the division by tm.
    float p = tm > 0 ? 0.0f : 1.0f;
    while (p < 1) {
        co_await NextFrame();
        p += Time::deltaTime / tm;
        transform()->setPosition(Vector3::Lerp(from, initialPosition, p));
    }
    // The last frame can carry p past 1, so the exact resting position is set here.
    transform()->setPosition(initialPosition);
    if (Transform* child = childBall.get()) child->localRotation = Quaternion::identity();
    isRotate = false;
    startHops();
}

Routine Ball::wind(float t) {
    // Set first so that later physics steps do not start a second ramp. windFactor grows from 1 to
    // 26 over t seconds, so a curveFactore of 0.1 ends at a drift of 2.6 units per second.
    isWind = true;
    float p = t > 0 ? 0.0f : 1.0f;
    if (p >= 1) windFactor = 26;
    while (p < 1) {
        co_await NextFrame();
        p += Time::deltaTime / t;
        windFactor = Mathf::Lerp(1, 26, p);
    }
}

Routine Ball::stop() {
    isRotate = false;
    co_await WaitForSeconds(3.5);
    // The shadow is held by ThrowBall, so it is hidden separately; Start shows it again for the
    // next ball.
    setShadow(false);
    Destroy(gameObject());
}

Routine Ball::GotCreatureRoutine(ObjectRef<GameObject> /*creature*/) {
    co_await WaitForSeconds(0.1);
    setShadow(false);
    if (Transform* child = childBall.get()) child->gameObject()->SetActive(false);
    Destroy(gameObject());
}
