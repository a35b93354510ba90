/*
 * Sends collisions and trigger contacts through one check for the animal, which reports the hit to
 * the thrower found at start and begins the catch routine. Floor contact begins the stop routine
 * instead.
 */
#include "creatures/Ball.h"

#include "creatures/ThrowBall.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

void Ball::Start() {
    if (GameObject* t = GameObject::Find("ThrowBall")) throwBall = t->GetComponent<ThrowBall>();
    startHops();
    setShadow(true);
}

CatchThrower* Ball::thrower() const {
    return throwBall.get();
}

void Ball::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other) return;
    // The animal check comes first because a hit sets isInFloor, which the floor test below reads.
    touchedAnimal(other);
    if (!isInFloor && other->CompareTag(rules.floorTag)) {
        isInFloor = true;
        StartCoroutine(stop());
    }
}

void Ball::OnTriggerEnter(Collider* other) {
    if (other) touchedAnimal(other->gameObject());
}

void Ball::touchedAnimal(GameObject* other) {
    // A ball that bounces off the animal and touches it again has still hit once.
    if (!other || !other->CompareTag(rules.targetTag) || hitReported_) return;
    hitReported_ = true;
    // Counting the hit as landed keeps a later floor contact from starting stop() alongside the
    // catch routine.
    isInFloor = true;
    if (ThrowBall* tb = throwBall.get()) tb->BallHitTarget(isCurve);
    StartCoroutine(GotCreatureRoutine(other));
}
