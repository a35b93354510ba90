/*
 * Adapts the shared throw to the template: every throw schedules the next ball by time alone, and
 * ResetPoint and GetNewBall can be called by name.
 */
#include "creatures/TemplateThrowBall.h"

const MessageTable* TemplateThrowBall::messageTable() const {
    static const MessageTable table{
        {"ResetPoint", &TemplateThrowBall::ResetPoint},
        {"GetNewBall", &TemplateThrowBall::GetNewBall},
    };
    return &table;
}

void TemplateThrowBall::Awake() {
    throwPaperInstance = this;
}

void TemplateThrowBall::Start() {
    // restPoint returns this value, so it is set before the first ball is requested.
    launcherPos = transform()->position();
    StartCoroutine(GetBallRoutine(rules.ballWait));
}

void TemplateThrowBall::OnMouseDrag() {
    CatchThrower::OnMouseDrag();
    GameObject* linked = linkedObject.get();
    GameObject* ballObj = currentBall.get();
    if (linked && ballObj && ObjectMouseDown)
        linked->transform()->setPosition(ballObj->transform()->position());
}

void TemplateThrowBall::OnMouseUp() {
    // Before the game starts a release only lets go: the ball stays where it was dropped.
    if (!isGameStart) {
        // Returning here keeps the shared release, and with it the throw, from running.
        endHold();
        return;
    }
    CatchThrower::OnMouseUp();
}

void TemplateThrowBall::GetNewBall() {
    placeBall();
}

void TemplateThrowBall::spinStarted() {
    // Invoke finds the method by this string, which must match the message table.
    Invoke("ResetPoint", 0.01f);
}

void TemplateThrowBall::ResetPoint() {
    restartSpinCount();
}

void TemplateThrowBall::thrown() {
    StartCoroutine(GetBallRoutine(rules.ballWait));
}
