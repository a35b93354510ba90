#pragma once
// The catch mini-game's thrower, on the catch stage's object named "ThrowBall" (the ball finds it by
// that name). Each time the stage is switched on it resets the controller's catch values and offers a
// fresh ball after 1 s. The player presses the ball, drags it in a plane facing the camera and lets go
// with an upward flick; circling the held ball charges a curve throw. The release turns the flick's
// speed into one force on the ball's rigid body and spends a chance. A hit fills the rewards and, 2 s
// later, opens the results; a miss brings the next ball or, with no chance left, ends the catch.
//
// The object carries a trigger collider that follows the ball on offer: presses are found by a ray
// from the catch camera, and a trigger never pushes the thrown ball.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

class Brain;
class Camera;
class ParticleSystem;

class ThrowBall : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // A plane through a point, as the drag uses it.
    struct DragPlane {
        Vector3 normal{0, 0, 1};
        Vector3 point;
        // Distance along the ray to the plane; false when the ray is parallel to it or points away.
        bool Raycast(const Ray& ray, float& enter) const;
    };

    // ---- Set in the scene.
    Prefab ball;  // Ball component, rigid body, collider and an inner child named "Ball"
    ObjectRef<GameObject> ballShadow;
    ObjectRef<Transform> targetMarker;  // the throw target when no animal stands in the stage
    ObjectRef<ParticleSystem> curveParticle;
    ObjectRef<GameObject> soundCurve;
    ObjectRef<Camera> mainCamera;  // the catch camera
    ObjectRef<Brain> brain;
    Vector3 minThrow{-3, 0.2f, 0.5f};  // per-component bounds of the throw velocity
    Vector3 maxThrow{3, 4, 6};

    // ---- State.
    ObjectRef<Transform> target;  // chosen at every reset
    bool showRunButton = false;
    int isThrowing = 0;  // 0 ready, 1 a ball in flight, 2 the flight time is over
    bool hitTarget = false;
    bool isCurveThrow = false;
    float factor = 230;  // force per unit of throw velocity
    Vector3 startPosOrigin;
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
    static constexpr float kChargeStep = 0.18f;
    static constexpr float kCharged = 2.0f;

    // Creation (before the first activation) and activation.
    void Awake() override;
    void OnEnable() override;
    virtual Routine enableWait();
    // Pointer presses, drags and releases on the collider, then the per-frame tracking.
    void Update() override;
    virtual Routine ResetPoint();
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
    virtual void resetCatcher();
    virtual Routine throwWait();
    // The ball touched the animal. Counts once per throw, and only while that throw is in flight.
    virtual void BallHitTarget(bool isCurve);
    virtual Routine HitTarget(bool isCurve);

    // The frame step alone, without pointer handling (Update runs both).
    void frameStep();

  private:
    void playSound(int index) const;
    void setCatchObject3(bool on) const;
    void stopCurveParticle();
    void restartSamples();
    bool pointerHeld_ = false;  // the press landed on this collider and the pointer is still down
    Coroutine direction_;
};
