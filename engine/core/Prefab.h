#pragma once
// A template: a named factory that builds an object tree. Instantiate runs it and then wakes the
// whole tree at once (Awake and OnEnable in tree order, after the tree is complete).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"

class GameObject;
class Transform;
class Component;

struct Prefab {
    std::string name;
    std::function<GameObject*()> build;  // makes the root (and its children) at the scene root
    explicit operator bool() const { return static_cast<bool>(build); }
};


// Engine-level object operations, as the engine's static Object calls.
struct ObjectOps {
    // The root is named after the template followed by "(Clone)". With a parent the template's local
    // values are kept under it.
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    static void Destroy(GameObject* obj, float delay = 0);
    static void Destroy(Component* c);
    static void DestroyImmediate(GameObject* obj);
    static void DontDestroyOnLoad(GameObject* obj);
};
inline GameObject* Instantiate(const Prefab& p, Transform* parent = nullptr) { return ObjectOps::Instantiate(p, parent); }
inline GameObject* Instantiate(const Prefab& p, Vector3 pos, Quaternion rot, Transform* parent = nullptr) {
    return ObjectOps::Instantiate(p, pos, rot, parent);
}
inline void Destroy(GameObject* obj, float delay = 0) { ObjectOps::Destroy(obj, delay); }
inline void Destroy(Component* c) { ObjectOps::Destroy(c); }
inline void DontDestroyOnLoad(GameObject* obj) { ObjectOps::DontDestroyOnLoad(obj); }
