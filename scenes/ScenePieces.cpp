/*
 * Builds small, ready-wired groups of objects that the scene builders place and connect. Flat and
 * Shape are the base: Ground is a Shape with a Flat material plus a tag and a collider. The two
 * prefabs hold a function that builds a new object at each use and sets its removal time. Both
 * forms of Sounds end in the one taking names, which reads its clips from the sound table.
 */
#include "scenes/ScenePieces.h"

#include <utility>

#include "controllers/FPS.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "scenes/SoundTable.h"

// Makes a new material at each call, so recolouring one leaves others of the same name alone.
std::shared_ptr<Material> ScenePieces::Flat(const std::string& name, Color c) {
    auto m = std::make_shared<Material>("Standard", name);
    m->color = c;
    return m;
}

GameObject* ScenePieces::Shape(const std::string& name, PrimitiveType type, std::shared_ptr<Material> m,
                               Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitives::CreateMesh(type);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
    return o;
}

GameObject* ScenePieces::Ground(const std::string& name, const std::string& tag, Color c,
                                Vector3 localPosition, float scale, Transform* parent) {
    GameObject* o = Shape(name, PrimitiveType::Plane, Flat(name, c), parent);
    o->tag = tag;
    o->transform()->localPosition = localPosition;
    // Height stays at 1, so only width and depth grow: a scale of 8 gives ground 80 by 80, with
    // the box still 0.1 thick.
    o->transform()->localScale = Vector3(scale, 1, scale);
    auto* box = o->AddComponent<BoxCollider>();
    // Centred half its thickness down, the box spans -0.1 to 0 in height, so things rest on the
    // drawn plane.
    box->center = Vector3(0, -0.05f, 0);
    box->size = Vector3(10, 0.1f, 10);
    return o;
}

GameObject* ScenePieces::Sun() {
    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<Light>()->type = LightType::Directional;
    light->transform()->localRotation = Quaternion::Euler(50, -30, 0);
    return light;
}

Prefab ScenePieces::TapEffect(const std::string& name, Color c) {
    // Made once and captured by the builder function, so the markers of one prefab share a single
    // material.
    auto m = Flat(name, c);
    return Prefab{name, [name, m] {
                      GameObject* o = GameObject::Create(name);
                      o->AddComponent<MeshFilter>()->sharedMesh =
                          Primitives::CreateMesh(PrimitiveType::Cylinder);
                      o->AddComponent<MeshRenderer>()->setSharedMaterial(m);
                      o->transform()->localScale = Vector3(0.6f, 0.02f, 0.6f);
                      // Each marker books its own removal one second after it is built, so the
                      // code that spawns it keeps no list.
                      Destroy(o, 1.0f);
                      return o;
                  }};
}

Prefab ScenePieces::FloatingText() {
    return Prefab{"3D Text", [] {
                      GameObject* o = GameObject::Create("3D Text");
                      auto* text = o->AddComponent<TextMesh>();
                      text->anchor = TextAnchor::MiddleCenter;
                      text->alignment = TextAlignment::Center;
                      text->characterSize = 0.1f;
                      text->fontSize = 40;
                      Destroy(o, 2.0f);
                      return o;
                  }};
}

FPS* ScenePieces::FrameRateMeter() {
    GameObject* meter = GameObject::Create("FPS");
    auto* fps = meter->AddComponent<FPS>();
    // The display is a child of its own, so hiding it does not switch off the object that carries
    // the FPS component.
    fps->display = GameObject::Create("FPS Display", meter->transform());
    return fps;
}

std::vector<ObjectRef<GameObject>> ScenePieces::Sounds(int count) {
    std::vector<std::string> uses;
    // A count above 28 is cut to the controller rows, and zero or less gives an empty list. A
    // count of 11 takes rows 0 to 10 and so ends with the music.
    for (int i = 0; i < count && i < SoundTable::kControllerSounds; ++i)
        uses.push_back(SoundTable::At(i).use);
    return Sounds(uses);
}

std::vector<ObjectRef<GameObject>> ScenePieces::Sounds(const std::vector<std::string>& uses) {
    GameObject* group = GameObject::Create("Sounds");
    std::vector<ObjectRef<GameObject>> out;
    for (size_t i = 0; i < uses.size(); ++i) {
        // Only the music starts by itself and repeats; the other sources wait to be played.
        const bool music = uses[i] == "BG";
        GameObject* o = GameObject::Create("sound " + std::to_string(i) + " " + uses[i], group->transform());
        auto* a = o->AddComponent<AudioSource>();
        a->playOnAwake = music;
        a->loop = music;
        // A use that the table does not hold gives a null clip, but its object still takes its
        // place, so the indexes after it do not shift.
        a->clip = SoundTable::Clip(uses[i]);
        if (music) o->SetActive(false);
        out.emplace_back(o);
    }
    return out;
}
