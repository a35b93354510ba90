/*
 * Supplies the steps of map play: sounds, walking, seating the alpha's model, touches, HUD text
 * and the colours of animals and spirits. The MapControls functions work on the objects and lists
 * passed in, and several return null or do nothing when one is missing. TouchTrack does keep
 * state: beginStep goes first in each frame, then `single` turns the touch into a tap or a drag,
 * asking OnGuiButton whether the press belongs to the HUD. WalkStep only works out a movement,
 * while KeepNearWalkTarget sets the position itself.
 */
#include "controllers/MapControls.h"

#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"

void MapControls::PlaySound(const std::vector<ObjectRef<GameObject>>& sounds, int index) {
    if (index < 0 || index >= static_cast<int>(sounds.size())) return;
    if (GameObject* o = sounds[index].get())
        if (AudioSource* a = o->GetComponent<AudioSource>()) a->Play();
}

GameObject* MapControls::BackgroundMusic(const std::vector<ObjectRef<GameObject>>& sounds) {
    // A repeated call, also after a scene load, gets the same object back, so the music is not
    // doubled.
    if (GameObject* kept = GameObject::Find("sound 10 BG")) return kept;
    GameObject* tmpl = sounds.size() > 10 ? sounds[10].get() : nullptr;
    if (!tmpl) return nullptr;
    // Made in one build scope so that the copy starts with the template's settings.
    Engine::instance().beginBuild();
    GameObject* bg = GameObject::Create("sound 10 BG");
    if (AudioSource* from = tmpl->GetComponent<AudioSource>()) {
        AudioSource* to = bg->AddComponent<AudioSource>();
        to->clip = from->clip;
        to->loop = from->loop;
        to->playOnAwake = from->playOnAwake;
        to->mute = from->mute;
        to->pitch = from->pitch;
        to->volume = from->volume;
    }
    Engine::instance().endBuild();
    // The music plays on through later scene loads, which find it by its name.
    DontDestroyOnLoad(bg);
    return bg;
}

// Turns `t` but does not move it: the result is this frame's displacement, for the caller to
// apply. Within 1.2 units of the target in the ground plane only the fall remains.
Vector3 MapControls::WalkStep(Transform* t, Vector3 target, float forwardSpeed, float dt) {
    Vector3 move;
    const Vector3 p = t->position();
    if (Vector2::Distance(Vector2(p.x, p.z), Vector2(target.x, target.z)) > 1.2f) {
        move = target - t->position();
        move.y = 0;
        if (move.sqrMagnitude() > 1e-10f)
            t->setRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(move), dt * 9));
        // Drops pitch and roll, so that forward() below is level and the whole speed goes into the
        // ground plane.
        t->setEulerAngles(Vector3(0, t->eulerAngles().y, 0));
        // The step follows the way the object faces, not the straight line to the target, so it
        // walks a curve while Slerp is still turning it (18% of the rest at dt 0.02).
        move = t->forward() * forwardSpeed * dt;
    }
    // A steady fall, not a growing one: with gravity.y at -10 and dt 0.02 each step goes down 0.2.
    move.y += Physics::gravity.y * dt;
    return move;
}

void MapControls::KeepNearWalkTarget(Transform* t, const Transform* walkTarget) {
    // An object that fell below the ground is lifted to height 2 first, and the distance check
    // then uses the lifted position.
    if (t->position().y < -1) {
        Vector3 p = t->position();
        p.y = 2;
        t->setPosition(p);
    }
    if (walkTarget && Vector3::Distance(t->position(), walkTarget->position()) > 66)
        t->setPosition(walkTarget->position() + Vector3(1, 1, 1));
}

PlayerModel* MapControls::SeatAlphaModel(AnimalStats* master, GameObject* model, int species) {
    model->transform()->localPosition = Vector3();
    model->transform()->localRotation = Quaternion::identity();
    PlayerModel* pm = model->GetComponent<PlayerModel>();
    master->pm = pm;
    master->setupAnimal(species);
    // Zeroing the position above keeps this offset from adding up when a model is seated again.
    // yHeight is read after setupAnimal has run for the new species.
    if (master->yHeight > 0) model->transform()->localPosition.y += master->yHeight;
    model->SetActive(true);
    return pm;
}

GameObject* MapControls::TouchedObject(GameObject* mainCamera, Vector3 screenPoint, RaycastHit& hit) {
    Camera* cam = mainCamera ? mainCamera->GetComponent<Camera>() : nullptr;
    if (!cam) return nullptr;
    // Buildings are there for the spawn probes: a tap reaches the ground under or behind them.
    for (const RaycastHit& h : Physics::RaycastAll(cam->ScreenPointToRay(screenPoint))) {
        GameObject* o = h.gameObject();
        if (o && o->CompareTag("Buildings")) continue;
        // `hit` is written only for the hit that ends the search; when nothing but buildings is
        // struck it keeps its old content and the result is null.
        hit = h;
        return o;
    }
    return nullptr;
}

GameObject* MapControls::FloatingText(const Prefab& obj3DText, const std::string& text, Vector3 at) {
    if (!obj3DText) return nullptr;
    GameObject* t = Instantiate(obj3DText);
    if (!t) return nullptr;
    t->transform()->setPosition(at);
    // The `true` also searches inactive children.
    if (TextMesh* m = t->GetComponentInChildren<TextMesh>(true)) m->text = text;
    return t;
}

void MapControls::MoveWalkTarget(GameObject* walkTarget, Vector3 point) {
    if (!walkTarget) return;
    // Only x and z follow the point; the marker keeps its own height.
    const Vector3 g = walkTarget->transform()->position();
    walkTarget->transform()->setPosition(Vector3(point.x, g.y, point.z));
}

void MapControls::ScaleHudFonts(GUISkin* s, float hs) {
    if (!s) return;
    // The skin must have at least six custom styles. Sizes are cut, not rounded: hs 2.5 makes the
    // button font 17, from 17.5.
    s->customStyles[3].fontSize = Mathf::Truncate(20 * hs);
    s->customStyles[5].fontSize = Mathf::Truncate(12 * hs);
    s->button.fontSize = Mathf::Truncate(7 * hs);
}

bool MapControls::OnGuiButton(Vector2 point) {
    // Touches count y from the bottom and the GUI from the top: on a screen 1000 high, 900 becomes
    // 100.
    const Vector2 gui(point.x, static_cast<float>(Screen::height) - point.y);
    for (const GUIDrawItem& item : GUI::drawList())
        if (item.kind == GUIDrawKind::Button && item.enabled && item.rect.Contains(gui)) return true;
    return false;
}

void TouchTrack::beginStep() {
    // After a skipped frame the press is forgotten, as its end may have been missed. Call this
    // once per frame: a second call in the same frame would forget the press too.
    if (frame_ != Time::frameCount - 1) state_ = State::Unseen;
    frame_ = Time::frameCount;
}

TouchGesture TouchTrack::single(const Touch& touch, Vector3& first, Vector3& last, float minDistance,
                                float bandFrom) {
    const Vector3 pos(touch.position.x, touch.position.y, 0);
    if (touch.phase == TouchPhase::Began) {
        first = pos;
        last = pos;
        // A press that starts in the band or on a button can still become a drag, but not a tap.
        state_ = pos.y >= bandFrom || MapControls::OnGuiButton(touch.position) ? State::NoTap : State::Ours;
        return TouchGesture::None;
    }
    // A touch whose start was not seen has no valid `first` to measure from, so it gives nothing
    // until the next press.
    if (state_ == State::Unseen || pos.y >= bandFrom) return TouchGesture::None;
    const auto beyond = [&] {
        // Each axis is tested alone: with a minimum of 20, a shift of (15, 15) is not beyond it.
        return Mathf::Abs(last.x - first.x) > minDistance || Mathf::Abs(last.y - first.y) > minDistance;
    };
    switch (touch.phase) {
        case TouchPhase::Ended: {
            // Stored before beyond() reads it, so the tap is judged by where the finger was
            // lifted.
            last = pos;
            const bool tap = state_ == State::Ours && !beyond();
            state_ = State::Unseen;
            return tap ? TouchGesture::Tap : TouchGesture::None;
        }
        case TouchPhase::Canceled:
            state_ = State::Unseen;
            return TouchGesture::None;
        case TouchPhase::Moved:
            last = pos;
            return beyond() ? TouchGesture::Drag : TouchGesture::None;
        default:
            return TouchGesture::None;
    }
}

Routine MapControls::TouchLock(bool& open, float time) {
    // `open` is held by reference and written again after the wait, so it must outlive the
    // routine. Of two overlapping locks, the first to finish opens it.
    open = false;
    co_await WaitForSeconds(time);
    open = true;
}

Color MapControls::PresetColour(int colour, float alpha) {
    // Caps alpha at 1 from above only.
    const float a = alpha < 1 ? alpha : 1;
    // clang-format off
    static const float table[22][3] = {
        {1, 1, 1},      {1, 0, 0},     {1, 0.5f, 0},     {1, 1, 0},       {1, 0, 0.5f},   {1, 0, 1},
        {1, 0.5f, 0.5f}, {1, 0.5f, 1}, {1, 1, 0.5f},     {0, 1, 0},       {0, 1, 0.5f},   {0.5f, 1, 0.5f},
        {0.5f, 1, 0},   {0, 0, 1},     {0, 0.5f, 1},     {0, 1, 1},       {0.5f, 0, 1},   {0.5f, 0.5f, 1},
        {0.69f, 0.58f, 0.2f}, {0.5f, 0.25f, 0}, {0.25f, 0.125f, 0}, {0.5f, 0.5f, 0.5f},
    };
    // clang-format on
    if (colour < 1 || colour > 22) return Color(0, 0, 0, a);
    // Colours count from 1: 1 is the first row, white, and 22 the last, mid grey.
    const float* c = table[colour - 1];
    return Color(c[0], c[1], c[2], a);
}

namespace {

void tint(Materials& list, size_t slot, Color c) {
    // Slots past the end or without a material are skipped, so callers need not check the list.
    if (slot < list.size() && list[slot]) list[slot]->color = c;
}

}  // namespace

void MapControls::AnimalLook(SkinnedMeshRenderer* r, const Materials& own, Materials& current, Color colour) {
    if (!r) return;
    r->setMaterials(own);
    // The tint goes on the list read back from the renderer, which also stays in `current` for the
    // caller.
    current = r->materials();
    tint(current, 0, colour);
    if (current.size() >= 2) tint(current, 1, colour);
    r->setMaterials(current);
}

void MapControls::SpiritLook(SkinnedMeshRenderer* r, const Materials& own, Materials& current,
                             const std::shared_ptr<Material>& spiritMaterial,
                             const std::shared_ptr<Material>& sticker, Color spirit, Color stickerColour) {
    if (!r) return;
    Materials list = own;
    if (sticker) list.push_back(sticker);
    if (!list.empty()) list[0] = spiritMaterial;
    // More than two entries are required so that a sticker in slot 1 survives: {a, sticker}
    // becomes {spirit, sticker}, and {a, b, sticker} becomes {spirit, spirit, sticker}. Two own
    // materials without a sticker keep the second.
    if (list.size() > 2) list[1] = spiritMaterial;
    r->setMaterials(list);
    current = r->materials();
    tint(current, 0, spirit);
    // The sticker was appended last, so the last slot is its own; the size test below matches the
    // one above, so the spirit colour does not land on it.
    if (sticker) tint(current, current.size() - 1, stickerColour);
    if (current.size() >= 3) tint(current, 1, spirit);
    r->setMaterials(current);
}
