#pragma once
// An older, simpler thrower for the catch, on the thrown object itself (which carries a renderer, a
// collider and a rigid body). It keeps the catch thrower's contract toward the map controller: it
// resets the catch values when it is switched on, spends one chance per throw, writes the rewards on
// a hit, sets the catch phase, and ends the catch without a capture when the animal is gone or the
// last chance misses. Nothing in the game places it.
//
// throwType 1 (the default) throws nothing: every release is a hit 4.1 s later. Any other value throws
// the object with the flick between the press and the release and judges the throw by its distance
// to the target 4.1 s later; while it flies a marker material takes the colour of that distance.
#include <memory>

#include "creatures/ColliderPress.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

class Brain;
class Material;

class Catcher : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // ---- Set in the scene.
    ObjectRef<Brain> brain;
    ObjectRef<Transform> target;
    std::shared_ptr<Material> xMat;  // the marker coloured by distance
    int throwType = 1;               // 1: no flight, every throw hits; other values: flick throw
    int power = 250;                 // force per unit of flick

    // ---- State.
    int isThrowing = 0;  // 0 ready, 1 in flight, 2 the flight time is over
    bool showRunButton = false;
    Vector3 startPosOrigin;    // rest point: the object's own position when it is created
    Vector3 startPos, endPos;  // world points under the pointer at the press and at the release
    Vector3 force;
    Color xColour = Color::green();
    float distanceXTarget = 0;        // updated while in flight
    float distanceXTargetOrigin = 0;  // at the press

    void Awake() override;
    void OnEnable() override;
    virtual Routine enableWait();
    // Presses and releases on the object's collider as the main camera sees them, then the colour.
    void Update() override;
    virtual void OnMouseDown();
    virtual void OnMouseUp();
    virtual void resetCatcher();
    virtual Routine throwWait();

    // The colour of a distance to the target: green up to 1, yellow up to 4, orange up to 8, red up to
    // 13, white beyond.
    static Color DistanceColour(float d);

  private:
    // The world point under the pointer at the object's depth from the camera.
    Vector3 pointerPoint() const;
    void setMarker(Color c) const;
    ColliderPress press_;
};
