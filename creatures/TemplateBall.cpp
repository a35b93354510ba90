/*
 * Ties the shared ball to the template's thrower and sends collisions and triggers alike through
 * touched, where the first floor or target contact settles how the ball ends.
 */
#include "creatures/TemplateBall.h"

#include "creatures/TemplateThrowBall.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

void TemplateBall::Start() {
    childBall = transform()->Find("Ball");
    initialScale = transform()->localScale;
    startHops();
}

CatchThrower* TemplateBall::thrower() const {
    return TemplateThrowBall::Instance();
}

// A ball without a thrower still hops.
bool TemplateBall::hopsAllowed() const {
    const TemplateThrowBall* t = TemplateThrowBall::Instance();
    return !t || t->IsGameStart();
}

void TemplateBall::OnCollisionEnter(const Collision& collision) {
    touched(collision.gameObject.get());
}

void TemplateBall::OnTriggerEnter(Collider* other) {
    if (other) touched(other->gameObject());
}

void TemplateBall::touched(GameObject* other) {
    if (!other) return;
    // Set by the target as well as the floor, so a second contact cannot start a second ending.
    if (isInFloor) {
        if (other->CompareTag(rules.targetTag)) isCurve = false;
        return;
    }
    if (other->CompareTag(rules.floorTag)) {
        isInFloor = true;
        StartCoroutine(stop());
    } else if (other->CompareTag(rules.targetTag)) {
        isInFloor = true;
        // Hidden only for now: caught makes the target active again.
        other->SetActive(false);
        StartCoroutine(GotCreatureRoutine(other));
    }
}

void TemplateBall::caught(GameObject* creature) {
    if (creature) creature->SetActive(true);
}

Routine TemplateBall::windReverse(float t) {
    return rampWind(26, 0, t);
}
