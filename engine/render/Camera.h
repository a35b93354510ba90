#pragma once
// A view into the scene. The camera looks along its transform's forward (+z) with up its transform's
// up; its scale is ignored. Screen space is in pixels with (0, 0) at the lower left (input space, y
// up); viewport space runs 0..1 over the camera's rect. The z of a screen or viewport point is the
// distance in world units in front of the camera, measured along its forward axis; it is not clipped
// to the near or far plane.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float depth = 0;             // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::FromBytes(49, 77, 121, 5);
    int cullingMask = -1;   // layers drawn, one bit per layer
    Rect rect{0, 0, 1, 1};  // the part of the screen it draws to, in 0..1

    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null when
    // there is none.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();

    // Size of the camera's part of the screen (Screen::width/height times rect), at least 1 pixel.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    Matrix4x4 projectionMatrix() const;
    // World to camera space, where the camera looks down -z.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

private:
    static std::vector<Camera*>& registry();
};
