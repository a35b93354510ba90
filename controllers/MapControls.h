#pragma once
// Small steps the map controller and the scripted first walk share; each scene keeps its own rules
// around them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/input/Touch.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

class AnimalStats;
class GUISkin;
class Material;
class PlayerModel;
class SkinnedMeshRenderer;
class Transform;

using Materials = std::vector<std::shared_ptr<Material>>;

enum class TouchGesture { None, Tap, Drag };

// The single finger as the map step follows it from frame to frame, with its touch-down and latest
// positions kept in `first` and `last`. While it moves farther than `minDistance` from where it went
// down on either axis it drags; when it lifts within that distance it taps, but only when the step saw
// it go down itself, outside the HUD band and off the GUI's buttons. So one press acts once: a press
// taken by a button, one that went down on another screen or under a popup, or one that began in the
// band never reaches the map as a tap.
class TouchTrack {
  public:
    // Once per step, before the touches are read: a step that did not run in the previous frame may
    // have missed a touch-down.
    void beginStep();
    // One finger this frame. At or above `bandFrom` (input y; infinity for no band) the finger is ignored
    // in that frame, but a touch-down there is still recorded.
    TouchGesture single(const Touch& touch, Vector3& first, Vector3& last, float minDistance, float bandFrom);
    // Two fingers or more: none of them taps when it lifts.
    void several() { state_ = State::Unseen; }

  private:
    // Unseen: the step did not see this finger go down (first is stale); it neither drags nor taps.
    // Ours: it went down on the map; it may tap. NoTap: it went down in the band or on a button.
    enum class State { Unseen, Ours, NoTap };
    State state_ = State::Unseen;
    int frame_ = -2;
};

class MapControls {
  public:
    // Whether an input-space point lies on a button that took input in the last GUI pass.
    static bool OnGuiButton(Vector2 point);
    // Closes input (`open` false) for `time` seconds. Locks are not counted: the first to end opens it
    // again. Runs as a routine of the component that owns `open`, so it ends with it.
    static Routine TouchLock(bool& open, float time);
    // Plays the sound template at `index`; a missing entry or one without a source plays nothing.
    static void PlaySound(const std::vector<ObjectRef<GameObject>>& sounds, int index);
    // The background music object "sound 10 BG": the one kept from an earlier scene, else a copy of
    // sound template 10 (its audio settings, started as the template says) that is kept across scene
    // loads from then on. Null when neither exists.
    static GameObject* BackgroundMusic(const std::vector<ObjectRef<GameObject>>& sounds);
    // The avatar's move this frame toward `target`: it turns toward the target upright and runs at
    // `forwardSpeed`, stops within 1.2 of it on the ground plane (the target may lie on other ground
    // than the avatar, above or below it), and always falls with gravity.
    static Vector3 WalkStep(Transform* avatar, Vector3 target, float forwardSpeed, float dt);
    // A fallen avatar is put back above the ground; one that ended up far from the walk target (after a
    // GPS jump) is put beside it instead of walking there.
    static void KeepNearWalkTarget(Transform* avatar, const Transform* walkTarget);
    // The alpha model just made under the avatar: seated at its origin, the master stats set up for
    // `species`, and shown. Returns its model parts (none when it has none).
    static PlayerModel* SeatAlphaModel(AnimalStats* master, GameObject* model, int species);
    // What a tap at `screenPoint` hits through the main camera's view, passing through objects tagged
    // "Buildings"; null when there is no camera or nothing else is hit.
    static GameObject* TouchedObject(GameObject* mainCamera, Vector3 screenPoint, RaycastHit& hit);
    // A copy of the floating-text template showing `text` at `at`; null without the template.
    static GameObject* FloatingText(const Prefab& obj3DText, const std::string& text, Vector3 at);
    // The walk target moves to `point` across the ground, keeping its own height.
    static void MoveWalkTarget(GameObject* walkTarget, Vector3 point);
    // The HUD's title, text and button fonts follow the screen height.
    static void ScaleHudFonts(GUISkin* skin, float heightScale);

    // The preset colour of a colour number (1 to 22; any other gives black), with opacity `alpha`
    // capped at 1.
    static Color PresetColour(int colour, float alpha);
    // The animal look on `r`: its own materials, slot 0 (and 1 when there is one) tinted `colour`.
    // `current` becomes the renderer's copies, so tinting never reaches a template's shared materials.
    static void AnimalLook(SkinnedMeshRenderer* r, const Materials& own, Materials& current, Color colour);
    // The spirit look: the own materials with slot 0 (and 1 when there are more than two) replaced by
    // the spirit material and tinted `spirit`; a sticker material, when given, goes last, tinted
    // `stickerColour`.
    static void SpiritLook(SkinnedMeshRenderer* r, const Materials& own, Materials& current,
                           const std::shared_ptr<Material>& spiritMaterial,
                           const std::shared_ptr<Material>& sticker, Color spirit, Color stickerColour);
};
