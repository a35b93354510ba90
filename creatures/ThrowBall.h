#pragma once
// The catch mini-game's thrower, on the catch stage's object named "ThrowBall" (the ball finds it by
// that name). Each time the stage is switched on it resets the controller's catch values and offers a
// fresh ball after 1 s. The throw itself is the shared one of CatchThrower; this thrower adds the
// catch: the release spends a chance, a hit fills the rewards and, 2 s later, opens the results; a
// miss brings the next ball or, with no chance left, ends the catch. Nothing reacts to the pointer
// while a ball is in flight or a popup is open.
#include "creatures/CatchThrower.h"

class Brain;

class ThrowBall : public CatchThrower {
    FENWISP_MESSAGES();

  public:
    static constexpr Rules kRules{.chargeStep = 0.18f, .spinStep = 20, .ballWait = 1.0f};
    ThrowBall() : CatchThrower(kRules) {}

    // ---- Set in the scene.
    ObjectRef<GameObject> ballShadow;
    ObjectRef<Transform> targetMarker;  // the throw target when no animal stands in the stage
    ObjectRef<GameObject> soundCurve;
    ObjectRef<Brain> brain;

    // ---- State.
    bool showRunButton = false;
    int isThrowing = 0;  // 0 ready, 1 a ball in flight, 2 the flight time is over
    bool hitTarget = false;
    Vector3 startPosOrigin;

    // Creation (before the first activation) and activation.
    void Awake() override;
    void OnEnable() override;
    virtual Routine enableWait();
    void frameStep() override;
    virtual Routine ResetPoint();
    void OnMouseDown() override;
    void OnMouseUp() override;
    virtual void resetCatcher();
    virtual Routine throwWait();
    // The ball touched the animal. Counts once per throw, and only while that throw is in flight.
    virtual void BallHitTarget(bool isCurve);
    virtual Routine HitTarget(bool isCurve);

    GameObject* shadow() const override { return ballShadow.get(); }

  protected:
    Vector3 restPoint() const override { return startPosOrigin; }
    void spinStarted() override;
    void curveCharged() override;
    void thrown() override;

  private:
    // A ball in flight or a popup: the pointer and the frame step do nothing.
    bool waiting() const;
};
