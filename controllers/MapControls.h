#pragma once
// Small steps the map controller and the scripted first walk share; each scene keeps its own rules
// around them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

class AnimalStats;
class GUISkin;
class PlayerModel;
class Transform;

enum class TouchGesture { None, Tap, Drag };

class MapControls {
  public:
    // One finger's gesture this frame, with its touch-down and latest positions kept in `first` and
    // `last`: while it moves farther than `minDistance` from where it went down on either axis it drags;
    // when it lifts within that distance it taps.
    static TouchGesture SingleTouch(const Touch& touch, Vector3& first, Vector3& last, float minDistance);
    // Closes input (`open` false) for `time` seconds. Locks are not counted: the first to end opens it
    // again. Runs as a routine of the component that owns `open`, so it ends with it.
    static Routine TouchLock(bool& open, float time);
    // Plays the sound template at `index`; a missing entry or one without a source plays nothing.
    static void PlaySound(const std::vector<ObjectRef<GameObject>>& sounds, int index);
    // The avatar's move this frame toward `target`: it turns toward the target upright and runs at
    // `forwardSpeed`, stops within 1.2 of it, and always falls with gravity.
    static Vector3 WalkStep(Transform* avatar, Vector3 target, float forwardSpeed, float dt);
    // A fallen avatar is put back above the ground; one that ended up far from the walk target (after a
    // GPS jump) is put beside it instead of walking there.
    static void KeepNearWalkTarget(Transform* avatar, const Transform* walkTarget);
    // The alpha model just made under the avatar: seated at its origin, the master stats set up for
    // `species`, and shown. Returns its model parts (none when it has none).
    static PlayerModel* SeatAlphaModel(AnimalStats* master, GameObject* model, int species);
    // What a tap at `screenPoint` hits through the main camera's view; null when there is no camera or
    // nothing is hit.
    static GameObject* TouchedObject(GameObject* mainCamera, Vector3 screenPoint, RaycastHit& hit);
    // The walk target moves to `point` across the ground, keeping its own height.
    static void MoveWalkTarget(GameObject* walkTarget, Vector3 point);
    // The HUD's title, text and button fonts follow the screen height.
    static void ScaleHudFonts(GUISkin* skin, float heightScale);
};
