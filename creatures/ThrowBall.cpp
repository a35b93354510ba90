/*
 * Runs the throws of one catch, with isThrowing as the shared state: 0 ready, 1 in flight, 2
 * flight time over. A throw sets it to 1 and starts throwWait, and BallHitTarget accepts a hit
 * only during that time. A miss leads back through resetCatcher or ends the catch; a hit leaves
 * the thrower waiting and reports to the brain through catchStatus.
 */
#include "creatures/ThrowBall.h"

#include "controllers/Brain.h"
#include "creatures/CatchContract.h"
#include "engine/audio/AudioSource.h"

const MessageTable* ThrowBall::messageTable() const {
    static const MessageTable table{
        {"resetCatcher", &ThrowBall::resetCatcher},
        {"BallHitTarget", &ThrowBall::BallHitTarget},
    };
    return &table;
}

// ---- Creation and activation.

void ThrowBall::Awake() {
    // Stored first, because resetCatcher moves the thrower back to this point.
    startPosOrigin = transform()->position();
    resetCatcher();
}

void ThrowBall::OnEnable() {
    if (GameObject* s = ballShadow.get()) s->SetActive(false);
    CatchContract::startValues(brain.get());
    if (Brain* b = brain.get()) {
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

void ThrowBall::resetCatcher() {
    Brain* b = brain.get();
    Transform* animal = b ? b->enemyMapAIObj.get() : nullptr;
    // The brain's current animal comes first; the marker serves when there is none.
    target = animal ? animal : targetMarker.get();
    hitTarget = false;
    showRunButton = true;
    transform()->setPosition(startPosOrigin);
    isThrowing = 0;
    CatchContract::showHitMarker(b, false);
    StartCoroutine(GetBallRoutine(rules.ballWait));
}

// ---- The frame and the pointer, each waiting out flights and popups.

bool ThrowBall::waiting() const {
    // States 1 and 2 both count, so after a miss the pointer stays blocked for the whole 4.1 s.
    return isThrowing != 0 || CatchContract::popupOpen(brain.get());
}

void ThrowBall::frameStep() {
    if (!waiting()) CatchThrower::frameStep();
}

void ThrowBall::spinStarted() {
    StartCoroutine(ResetPoint());
}

Routine ThrowBall::ResetPoint() {
    co_await WaitForSeconds(0.01);
    restartSpinCount();
}

void ThrowBall::curveCharged() {
    if (GameObject* s = soundCurve.get())
        if (AudioSource* audio = s->GetComponent<AudioSource>(); audio && !audio->isPlaying()) audio->Play();
}

void ThrowBall::OnMouseDown() {
    if (waiting()) return;
    // A press after the animal has gone ends the catch instead of picking up a ball.
    if (Brain* b = brain.get(); b && CatchContract::animalGone(*b)) {
        b->endCatch(0);
        return;
    }
    CatchThrower::OnMouseDown();
}

void ThrowBall::OnMouseUp() {
    if (!waiting()) CatchThrower::OnMouseUp();
}

void ThrowBall::thrown() {
    Brain* b = brain.get();
    CatchContract::playSound(b, 25);
    isThrowing = 1;
    // The chance is paid on release, whether or not the ball hits.
    if (b) b->catchChances -= 1;
    StartCoroutine(throwWait());
    CatchContract::playSound(b, 26);
}

// ---- After the throw.

Routine ThrowBall::throwWait() {
    co_await WaitForSeconds(4.0);
    // Closes the time for hits before hitTarget is read, so a late touch cannot score a throw that
    // is about to count as a miss.
    isThrowing = 2;
    co_await WaitForSeconds(0.1);
    if (hitTarget) co_return;
    Brain* b = brain.get();
    if (b && b->catchChances <= 0) {
        CatchContract::playSound(b, 23);
        b->endCatch(0);
    } else {
        CatchContract::playSound(b, 22);
        resetCatcher();
    }
}

void ThrowBall::BallHitTarget(bool isCurve) {
    // Only the ball in flight scores, once: not a second touch, nor one after the miss was counted.
    if (isThrowing != 1 || hitTarget) return;
    StartCoroutine(HitTarget(isCurve));
}

Routine ThrowBall::HitTarget(bool isCurve) {
    Brain* b = brain.get();
    CatchContract::playSound(b, 24);
    if (isCurveThrow) CatchContract::playSound(b, 9);
    if (b) {
        if (isCurve) {
            b->catchSEBONUS = 5;
            b->catchXPBONUS = 5;
            b->catchBonusText = "yes";
        } else {
            // The two bonus values keep the 0 that OnEnable gave them.
            b->catchBonusText = "no";
        }
    }
    // Must be set before the wait below: after a hit at 3.9 s, throwWait checks it at 4.1 s, while
    // this routine runs on to 5.9 s.
    hitTarget = true;
    if (b) b->showCatchRewardIcon = false;
    showRunButton = false;
    CatchContract::showHitMarker(b, true);
    if (b) {
        // Fewer throws earn more. A hit on the first of three chances leaves 2, which adds 2 to
        // catchXP and makes catchSE 3 when combatSEBonus is 0.
        b->catchXP = b->catchXP + b->catchChances;
        b->catchSE = b->catchChances + b->combatSEBonus + 1;
    }
    co_await WaitForSeconds(2.0);
    // The brain is fetched again because it may have gone during the wait.
    if (Brain* after = brain.get()) after->catchStatus = 1;
}
