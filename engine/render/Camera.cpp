/*
 * Tracks the living cameras and converts points between world, viewport and screen space. World
 * points go through the view and projection matrices to the viewport and from there are scaled to
 * pixels; the way back undoes the pixel scaling and rebuilds the point from the view size at its
 * depth. Both directions share pixelRect, pixelWidth and pixelHeight, which lets them undo each
 * other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gui/Screen.h"

std::vector<Camera*>& Camera::registry() {
    // Never freed: cameras still alive when the engine is torn down at exit unregister themselves.
    static auto* cams = new std::vector<Camera*>();
    return *cams;
}

// Registered on construction, before the camera need have an object; this is why the lookups test
// gameObject() first.
Camera::Camera() {
    registry().push_back(this);
}

Camera::~Camera() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    for (Camera* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// A rect of (0.5, 0, 0.5, 1) on an 800 x 600 screen gives (400, 0, 400, 600).
Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

// The minimum of 1 keeps aspect() and ScreenToViewportPoint from dividing by zero.
int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(pixelRect().width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(pixelRect().height)));
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Without a transform the camera sits at the origin, unrotated. For a camera at (0, 0, -10)
// looking along +z, the world origin first becomes (0, 0, 10) and after the flip (0, 0, -10),
// which is in front.
Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    Vector3 pos = t ? t->position() : Vector3::zero();
    Quaternion rot = t ? t->rotation() : Quaternion::identity();
    // Inverse of the rigid placement, then flip z so that forward becomes -z.
    Matrix4x4 inv = Matrix4x4::Rotate(Quaternion::Inverse(rot)) * Matrix4x4::Translate(-pos);
    return Matrix4x4::Scale({1, 1, -1}) * inv;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4{c.x, c.y, c.z, 1};
    float w = clip.w;
    // A point in the camera's own plane has no projection; keep the numbers finite.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // Clip coordinates of -1..1 become 0..1. Depth is the negated camera z, so a point behind the
    // camera has a negative z; callers must test it, as x and y alone don't tell.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -c.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * pixelWidth(), r.y + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {(s.x - r.x) / pixelWidth(), (s.y - r.y) / pixelHeight(), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Takes half the view's height at depth d and scales the -1..1 position by it. With a 60 degree
// field of view, d = 10 and aspect 2, halfH is about 5.77 and halfW 11.55, so v.x = 0.75 lands
// 5.77 to the right. An orthographic view has the same size at each depth.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1, d = v.z;
    float halfH = orthographic ? orthographicSize : d * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float halfW = halfH * aspect();
    Vector3 local{nx * halfW, ny * halfH, -d};
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) {
        Transform* t = transform();
        // Orthographic rays are parallel; only their origin depends on the point.
        return Ray(origin, t ? t->forward() : Vector3::forward());
    }
    // Aimed through depth 1 rather than the near point, which a zero near plane puts on the eye.
    Vector3 eye = cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero());
    return Ray(origin, ViewportToWorldPoint({v.x, v.y, 1}) - eye);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}
