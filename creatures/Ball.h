#pragma once
// The catch ball. Resting at its spawn point it hops every 5 s with its inner ball spinning; the
// thrower tells it by named messages when it is picked up and thrown ("SetIsThrowed"), when a throw is
// curved ("SetCurve") and when it must glide back ("ResetBall"). In flight it spins, a curved ball
// drifts sideways with a growing push, and the shadow follows it. Touching the animal (tag "Enemy")
// reports one hit to the thrower and removes the ball 0.1 s later; first touching the ground (tag
// "Floor") removes it 3.5 s later.
//
// Its rigid body keeps its rotation (frozen), so its right axis stays the world's x axis. An animal
// whose body is a trigger volume (the map's animals are, so that the alpha walks through them) is
// touched when the ball enters it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

class ThrowBall;

class Ball : public Behaviour {
    FENWISP_MESSAGES();

  public:
    ObjectRef<ThrowBall> throwBall;  // found at start: the thrower on the object "ThrowBall"
    ObjectRef<Transform> childBall;  // the inner ball that spins
    Vector3 initialPosition;
    bool isThrowed = false;
    bool isRotate = false;
    bool isRotateLeft = true;
    bool isInFloor = false;
    bool isCurve = false;
    float curveFactore = 0;
    float throwPos = 0;  // z distance to the target when last told it is thrown
    float windFactor = 1;
    bool isWind = false;
    bool isNormalThrow = false;  // set by SetNormalThrow; nothing reads it

    static constexpr float kSpinSpeed = 160;  // degrees per second

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;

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

  private:
    void touchedAnimal(GameObject* other);
    void startHops();
    void setShadow(bool on) const;
    Coroutine hops_;
    Coroutine glide_;
    bool hitReported_ = false;  // the animal was touched: later touches report nothing
};
