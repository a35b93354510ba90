#pragma once
// The ball that the game's catch ball and the catch template's ball share. Resting at its spawn point
// it hops now and then with its inner ball spinning; the thrower tells it by named messages when it is
// picked up and thrown ("SetIsThrowed"), when a throw is curved ("SetCurve") and when it must glide
// back ("ResetBall"). In flight it spins and a curved ball drifts sideways with a growing push. What
// a touch does is the ball's own; the numbers and tags that tell the two balls apart are its Rules.
//
// Its rigid body keeps its rotation (frozen), so its right axis stays the world's x axis.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

class CatchThrower;

class CatchBall : public Behaviour {
    FENWISP_MESSAGES();

  public:
    struct Rules {
        float hopWait;   // seconds of rest before each hop
        float hopRise;   // height of a hop
        float hopDip;    // how far below its rest point it lands
        float riseRate;  // progress per second of the rise, the fall and the settle
        float fallRate;
        float settleRate;
        float spinSpeed;   // degrees per second of the inner ball
        float windSpan;    // seconds of the curve drift's ramp
        float floorWait;   // seconds from the first touch of the ground to the ball's removal
        float caughtWait;  // seconds from the touch of the target to the ball's removal
        const char* targetTag;
        const char* floorTag;
    };

    explicit CatchBall(const Rules& r) : rules(r) {}
    const Rules rules;

    ObjectRef<Transform> childBall;  // the inner ball that spins
    Vector3 initialPosition;
    bool isThrowed = false;
    bool isRotate = false;
    bool isRotateLeft = true;
    bool isInFloor = false;  // touched the target or the ground
    bool isCurve = false;
    float curveFactore = 0;
    float throwPos = 0;  // z distance to the target when last told it is thrown
    float windFactor = 1;
    bool isWind = false;
    bool isNormalThrow = false;  // set by SetNormalThrow; nothing reads it
    Coroutine jumpRoutine;       // the idle hops, while they run

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    // Named messages from the thrower.
    virtual void SetIsThrowed(bool value);
    virtual void SetCurve(float value);
    virtual void ResetBall();
    virtual void SetNormalThrow(float value);

    virtual Routine GraduallyJumpRoutine();
    virtual Routine MoveBackToInitialPositionRoutine(float tm);
    virtual Routine wind(float t);
    virtual Routine stop();
    virtual Routine GotCreatureRoutine(ObjectRef<GameObject> creature);

    // The thrower that offered this ball; null when there is none.
    virtual CatchThrower* thrower() const = 0;

  protected:
    // A hop runs after each wait only while this holds; the ball is put back on its rest point anyway.
    virtual bool hopsAllowed() const { return true; }
    // The caught target, just before the ball goes.
    virtual void caught(GameObject* /*creature*/) {}
    // windFactor from `from` to `to` over t seconds.
    Routine rampWind(float from, float to, float t);
    void startHops();
    void setShadow(bool on) const;

  private:
    Coroutine glide_;
};
