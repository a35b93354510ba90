/*
 * Turns keyboard and mouse input into a target point, a yaw, a pitch and a distance, then derives
 * the camera's position from them each frame. Panning, following and gliding all move the same
 * target, so manual panning cancels the other two. The drag steps share the mouse position stored
 * at the end of the previous frame. Placing comes after turning and zooming because it uses their
 * results.
 */
#include "controllers/Stratecam.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Terrain.h"

namespace {
// Degrees in -180..180, so that a camera set up looking slightly upward starts at its own pitch.
float signedAngle(float degrees) {
    // An angle of 350 comes back as -10, which the first turn() clamps to 5; unsigned, it would
    // clamp to 80.
    return Mathf::DeltaAngle(0, degrees);
}
}  // namespace

void Stratecam::Start() {
    // Starts halfway through the zoom range: 20 to 200 gives 110.
    currentCameraDistance = minZoomDistance + (maxZoomDistance - minZoomDistance) * 0.5f;
    lastMousePos = Vector3::zero();
    doubleClickDetector = DoubleClickDetector();
    pitch = signedAngle(transform()->eulerAngles().x);
}

void Stratecam::GoTo(Vector3 position) {
    doingAutoMovement = true;
    goingToCameraTarget = position;
    // A followed object would keep pulling the target back in place() while the glide moves it
    // away.
    objectToFollow = nullptr;
}

void Stratecam::Follow(GameObject* gameObjectToFollow) {
    objectToFollow = gameObjectToFollow;
}

void Stratecam::Update() {
    if (allowDoubleClickMovement) doubleClick();
    pan();
    turn();
    zoom();
    place();
    glide();
    // Must stay last: pan() and turn() measure this frame's drag from the previous frame's
    // position.
    lastMousePos = Input::mousePosition;
}

void Stratecam::doubleClick() {
    doubleClickDetector.Update();
    if (!doubleClickDetector.IsDoubleClick()) return;
    Terrain* t = terrain.get();
    TerrainCollider* ground = t ? t->collider() : nullptr;
    Camera* cam = Camera::main();
    if (!ground || !cam) return;
    RaycastHit hit;
    // Only x and z come from the hit; the target keeps its own height, so the glide stays level.
    if (ground->Raycast(cam->ScreenPointToRay(Input::mousePosition), hit, Mathf::Infinity))
        GoTo(Vector3(hit.point.x, cameraTarget.y, hit.point.z));
}

void Stratecam::pan() {
    Vector3 p;
    if (useKeyboardInput) {
        if (Input::GetKey(KeyCode::A)) p += Vector3(-1, 0, 0);
        if (Input::GetKey(KeyCode::D)) p += Vector3(1, 0, 0);
        if (Input::GetKey(KeyCode::S)) p += Vector3(0, 0, -1);
        if (Input::GetKey(KeyCode::W)) p += Vector3(0, 0, 1);
    }
    const Vector3 mouse = Input::mousePosition;
    if (allowScreenEdgeMovement) {
        const float edge = static_cast<float>(screenEdgeSize);
        if (mouse.x < edge) p.x -= screenEdgeSpeed;
        if (mouse.x > Screen::width - edge) p.x += screenEdgeSpeed;
        if (mouse.y < edge) p.z -= screenEdgeSpeed;
        if (mouse.y > Screen::height - edge) p.z += screenEdgeSpeed;
    }
    // Left shift decides whether a middle-button drag pans here or rotates in turn(), so one drag
    // never does both.
    if (useMouseInput && Input::GetMouseButton(2) && Input::GetKey(KeyCode::LeftShift)) {
        const Vector3 d = mouse - lastMousePos;
        p += Vector3(-d.x, 0, -d.y) * mousePanMultiplier;
    }
    // Tests the raw input before smoothing, so the pan still fading out after a key is released
    // does not cancel a new glide or follow.
    if (p != Vector3::zero()) {
        objectToFollow = nullptr;
        doingAutoMovement = false;
    }
    if (smoothing) {
        p = Vector3::Lerp(lastPanSpeed, p, smoothingFactor);
        lastPanSpeed = p;
    }
    // Along the ground: the pan ignores the pitch.
    const float yaw = transform()->eulerAngles().y;
    // The square root lets a far camera cover more ground without racing: at distance 100 the pan
    // is 10 times as fast as at 1.
    const float speed = increaseSpeedWhenZoomedOut ? std::sqrt(currentCameraDistance) : 1.0f;
    cameraTarget += Quaternion::Euler(0, yaw, 0) * p * panSpeed * speed * Time::deltaTime;
}

void Stratecam::turn() {
    float yawInput = 0, pitchInput = 0;
    if (useKeyboardInput) {
        if (Input::GetKey(KeyCode::Q)) yawInput = 1;
        if (Input::GetKey(KeyCode::E)) yawInput = -1;
    }
    if (useMouseInput && Input::GetMouseButton(2) && !Input::GetKey(KeyCode::LeftShift)) {
        const Vector3 d = Input::mousePosition - lastMousePos;
        yawInput += d.x * mouseRotationMultiplier;
        pitchInput = -d.y * mouseRotationMultiplier;
    }
    const float yaw = transform()->eulerAngles().y + yawInput * Time::deltaTime * rotationSpeed;
    pitch = Mathf::Clamp(pitch + pitchInput * Time::deltaTime * rotationSpeed, kMinPitch, kMaxPitch);
    transform()->setRotation(Quaternion::Euler(pitch, yaw, 0));
}

void Stratecam::zoom() {
    float zoomInput = 0;
    if (useKeyboardInput) {
        if (Input::GetKey(KeyCode::F)) zoomInput = 1;
        if (Input::GetKey(KeyCode::R)) zoomInput = -1;
    }
    if (useMouseInput) zoomInput -= Input::GetAxis("Mouse ScrollWheel") * mouseZoomMultiplier;
    const float span = maxZoomDistance - minZoomDistance;
    // The factor grows from 1 at the nearest distance to 3 at the farthest; with 20 to 200, a
    // distance of 110 gives 90 / 180 * 2 + 1 = 2. The span check avoids dividing by zero when both
    // limits are equal.
    const float factor =
        correctZoomingOutRatio && span > 0 ? (currentCameraDistance - minZoomDistance) / span * 2 + 1 : 1.0f;
    currentCameraDistance =
        Mathf::Clamp(currentCameraDistance + factor * zoomInput * Time::deltaTime * zoomSpeed,
                     minZoomDistance, maxZoomDistance);
}

void Stratecam::place() {
    if (GameObject* followed = objectToFollow.get())
        cameraTarget = Vector3::Lerp(cameraTarget, followed->transform()->position(), goToSpeed);
    Transform* t = transform();
    // Backing away along the new forward direction keeps the target in the centre of the view.
    t->setPosition(cameraTarget - t->forward() * currentCameraDistance);
    Terrain* ground = terrain.get();
    if (!adaptToTerrainHeight || !ground) return;
    Vector3 at = t->position();
    // The sampled height is relative to the terrain object, so its own y is added. The lift
    // changes only the camera's position, which is worked out afresh from the target next frame,
    // so lifts never add up.
    const float lowest = ground->SampleHeight(at) + ground->transform()->position().y + kTerrainClearance;
    if (at.y < lowest) {
        at.y = lowest;
        t->setPosition(at);
    }
}

void Stratecam::glide() {
    if (!doingAutoMovement) return;
    // Runs after place(), so this move shows in the next frame. From 10 units away with goToSpeed
    // 0.1, the gap shrinks by a tenth a frame and the glide ends on the 22nd, just short of the
    // point.
    cameraTarget = Vector3::Lerp(cameraTarget, goingToCameraTarget, goToSpeed);
    if (Vector3::Distance(cameraTarget, goingToCameraTarget) < 1) doingAutoMovement = false;
}
