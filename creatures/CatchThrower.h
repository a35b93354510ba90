#pragma once
// The swipe-and-curve throwing that the game's catch thrower and the catch template's thrower share.
// The player presses the ball on offer, drags it in a plane that faces the camera and lets go with an
// upward flick; circling the held ball charges a curve throw. The release turns the flick's speed into
// one force on the ball's rigid body.
//
// What tells the two throwers apart is either a number of the Rules or one of the hooks below; the
// game's thrower adds its guards (flight, popups, the animal) by overriding the press, release and
// frame step and calling these.
//
// The object carries a trigger collider that follows the ball on offer: presses are found by a ray
// from the camera, and a trigger never pushes the thrown ball.
#include <vector>

#include "creatures/ColliderPress.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

class Camera;
class ParticleSystem;

class CatchThrower : public Behaviour {
  public:
    struct Rules {
        float chargeStep;  // curve charge per frame of mostly-x or mostly-y movement of the held ball
        float spinStep;    // degrees the inner ball turns each frame it is circled
        float ballWait;    // seconds until a new ball is offered
    };

    // A plane through a point, as the drag uses it.
    struct DragPlane {
        Vector3 normal{0, 0, 1};
        Vector3 point;
        // Distance along the ray to the plane; false when the ray is parallel to it or points away.
        bool Raycast(const Ray& ray, float& enter) const;
    };

    explicit CatchThrower(const Rules& r) : rules(r) {}
    const Rules rules;

    // ---- Set in the scene.
    Prefab ball;  // a ball component, rigid body, collider and an inner child named "Ball"
    ObjectRef<ParticleSystem> curveParticle;
    ObjectRef<Camera> mainCamera;
    Vector3 minThrow{-3, 0.2f, 0.5f};  // per-component bounds of the throw velocity
    Vector3 maxThrow{3, 4, 6};

    // ---- State.
    ObjectRef<Transform> target;
    bool isCurveThrow = false;
    float factor = 230;                 // force per unit of throw velocity
    ObjectRef<GameObject> currentBall;  // the ball on offer
    ObjectRef<Transform> currentBallChild;
    bool isGettingDirection = false;
    bool ObjectMouseDown = false;
    DragPlane plane;
    Vector3 v3Offset;
    std::vector<Vector3> ballPos;  // the held ball's last samples, oldest first, at most 5
    std::vector<float> ballTime;
    Vector3 startPos, lastPos;
    Vector3 lastThrowBallPosition;
    bool isStartRoate = false;
    float lastAngel = 0;
    int dLeft = 0, dRight = 0;
    int angleDirection = 1;
    float totalX = 0, totalY = 0;  // curve charge
    float rotationSpeed = 2;

    static constexpr int kMaxSamples = 5;
    static constexpr float kCharged = 2.0f;

    // Pointer presses, drags and releases on the collider, then the frame step.
    void Update() override;
    // The tracking of the held ball: spin counting and curve charge.
    virtual void frameStep();
    virtual Routine rotate(Quaternion from, Quaternion to, float t);
    virtual Routine StopRotation(int direction, float t);
    virtual void OnMouseDown();
    virtual Routine GettingDirection();
    virtual void OnMouseDrag();
    virtual void clearMouseDown();
    virtual void OnMouseUp();
    virtual bool IsGettingDirection() const { return isGettingDirection; }
    virtual void setIsGettingDirection(bool value) { isGettingDirection = value; }
    virtual Routine GetBallRoutine(float delay);

    // The ball's shadow, when the thrower has one.
    virtual GameObject* shadow() const { return nullptr; }

  protected:
    // Where a new ball is placed.
    virtual Vector3 restPoint() const = 0;
    // The held ball moved for the first time since it stood still: restartSpinCount() 0.01 s later.
    virtual void spinStarted() = 0;
    // The held ball has just been charged as a curve throw.
    virtual void curveCharged() {}
    // The ball has been thrown and is no longer on offer.
    virtual void thrown() = 0;

    // Forgets the charge and the spin count unless a spin-down began meanwhile.
    void restartSpinCount();
    // Destroys the ball on offer and offers a new one.
    void placeBall();
    // The ball is let go: no more direction samples, no curve effect.
    void endHold();
    void stopCurveParticle();
    void restartSamples();

  private:
    ColliderPress press_;
    Coroutine direction_;
};
