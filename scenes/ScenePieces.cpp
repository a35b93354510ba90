/*
 * Builds small reusable parts for scenes. Materials are made straight away, while a tap marker is
 * returned as a template whose builder creates the object later, as often as needed. The sound
 * objects are created at once in the current scene, and the caller addresses them by their index.
 */
#include "scenes/ScenePieces.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

std::shared_ptr<Material> ScenePieces::Flat(const std::string& name, Color c) {
    auto m = std::make_shared<Material>("Standard", name);
    m->color = c;
    return m;
}

Prefab ScenePieces::TapEffect(const std::string& name, Color c) {
    // Made once and captured, so all markers of this template share one material.
    auto m = Flat(name, c);
    return Prefab{name, [name, m] {
                      GameObject* o = GameObject::Create(name);
                      o->AddComponent<MeshFilter>()->sharedMesh =
                          Primitives::CreateMesh(PrimitiveType::Cylinder);
                      o->AddComponent<MeshRenderer>()->setSharedMaterial(m);
                      o->transform()->localScale = Vector3(0.6f, 0.02f, 0.6f);
                      // Removal is scheduled as part of the build, so whoever places a marker need
                      // not keep track of it; it is gone after one second.
                      Destroy(o, 1.0f);
                      return o;
                  }};
}

std::vector<ObjectRef<GameObject>> ScenePieces::Sounds(int count) {
    static const char* const uses[28] = {
        "click",  "close",    "re-roll",  "form switch", "energy",   "step 1",    "step 2",
        "step 3", "refused",  "confirm",  "BG",          "medicine", "insight",   "counter",
        "block",  "critical", "attack 1", "attack 2",    "attack 3", "hit taken", "heal",
        "escape", "throw",    "ball hit", "catch",       "curve",    "run",       "gps"};
    GameObject* group = GameObject::Create("Sounds");
    std::vector<ObjectRef<GameObject>> out;
    // The second limit guards the table: a count of 40 still gives 28 entries. With zero or less
    // the list is empty, though the "Sounds" group exists.
    for (int i = 0; i < count && i < 28; ++i) {
        const std::string name = "sound " + std::to_string(i) + " " + uses[i];
        GameObject* o = GameObject::Create(name, group->transform());
        auto* a = o->AddComponent<AudioSource>();
        // Entry 10 alone plays on waking and loops; being switched off below, it stays silent
        // itself.
        a->playOnAwake = i == 10;
        a->loop = i == 10;
        a->clip = std::make_shared<AudioClip>(uses[i], i == 10 ? 0.0f : 0.5f);
        if (i == 10) o->SetActive(false);
        out.emplace_back(o);
    }
    return out;
}
