#pragma once
// A keyboard and mouse strategy camera on the camera's object: it looks at `cameraTarget` from
// `currentCameraDistance` away, pans the target with A/D/S/W, the screen edges and the middle button
// with left shift, turns with Q/E and the middle button, zooms with R/F and the wheel, follows an object
// or glides to a point (a double click on the terrain starts a glide when allowed), and keeps clear of
// the terrain. Each frame runs in this order: double click, pan, turn, zoom, place, glide.
//
// The pitch lives in its own field: read back from the object's angles a pitch below 0 would come back
// as 350 or so.
#include "controllers/DoubleClickDetector.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

class Terrain;

class Stratecam : public Behaviour {
  public:
    // ---- Settings.
    ObjectRef<Terrain> terrain;
    float panSpeed = 15;
    float zoomSpeed = 100;
    float rotationSpeed = 50;
    float mousePanMultiplier = 0.1f;
    float mouseRotationMultiplier = 0.2f;
    float mouseZoomMultiplier = 5;
    float minZoomDistance = 20;
    float maxZoomDistance = 200;
    float smoothingFactor = 0.1f;
    float goToSpeed = 0.1f;
    bool useKeyboardInput = true;
    bool useMouseInput = true;
    bool adaptToTerrainHeight = true;
    bool increaseSpeedWhenZoomedOut = true;
    bool correctZoomingOutRatio = true;
    bool smoothing = true;
    bool allowDoubleClickMovement = false;
    bool allowScreenEdgeMovement = true;
    int screenEdgeSize = 10;
    float screenEdgeSpeed = 1;
    ObjectRef<GameObject> objectToFollow;
    Vector3 cameraTarget;

    // ---- State.
    float currentCameraDistance = 0;
    float pitch = 0;  // degrees, 5 to 80 once the first frame ran
    Vector3 lastMousePos;
    Vector3 lastPanSpeed;
    Vector3 goingToCameraTarget;
    bool doingAutoMovement = false;
    DoubleClickDetector doubleClickDetector;

    static constexpr float kMinPitch = 5, kMaxPitch = 80;
    // Above the terrain's height under the camera.
    static constexpr float kTerrainClearance = 10;

    void Start() override;
    void Update() override;
    // Glides the target to the position.
    void GoTo(Vector3 position);
    void Follow(GameObject* gameObjectToFollow);

  private:
    void doubleClick();
    void pan();
    void turn();
    void zoom();
    void place();
    void glide();
};
