#pragma once
// Presses of the primary pointer on one object's colliders, as a camera sees them. A press that lands
// on the object (the nearest hit of the ray through the pointer) starts a hold; the drag frames and the
// release that follow belong to that hold, wherever the pointer goes, as the engine's mouse callbacks
// of a collider behave.
class Camera;
class GameObject;

class ColliderPress {
  public:
    // This frame's pointer steps for the object, to be handled in this order. A press and a release in
    // one frame give down and up.
    struct Steps {
        bool down = false;  // the press landed on the object
        bool drag = false;  // held from an earlier frame
        bool up = false;    // the hold ended
    };
    Steps poll(const Camera* camera, const GameObject* object);

  private:
    bool held_ = false;
};
