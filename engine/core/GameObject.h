#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. Objects are made with
// GameObject::Create or by instantiating a Prefab and are owned by the engine; Object::Destroy removes
// them at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The first active object with that name, in creation order; null when none.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);  // active, creation order

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return active_; }
    // Remembered until an active flag or a parent changes anywhere (HierarchyChanged), since the engine
    // asks it of every behaviour and collider each frame.
    bool activeInHierarchy() const {
        if (activeSeen_ == activityEpoch_) return activeCached_;
        return refreshActive();
    }
    // Forgets every remembered activeInHierarchy; the engine calls it whenever an active flag or a
    // parent changes.
    static void HierarchyChanged() { ++activityEpoch_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool destroyPending() const { return destroyPending_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) raw->callbacks = Behaviour::CallbacksOf<T>();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants in hierarchy order (depth first); inactive ones skipped unless asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the named method at once on every behaviour of this object whose table has it; a message
    // without receiver is logged (never a crash) unless DontRequireReceiver. Messages to an inactive
    // object are not delivered.
    void SendMessage(const std::string& method, MessageArg arg = {},
                     SendMessageOptions opt = SendMessageOptions::RequireReceiver);

private:
    friend class Engine;
    friend struct ObjectOps;
    explicit GameObject(std::string n);
    void attach(std::unique_ptr<Component> c);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_->children()) ch->gameObject()->collect<T>(out, includeInactive);
    }

    bool refreshActive() const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t activityEpoch_ = 1;
    mutable uint64_t activeSeen_ = 0;  // the epoch activeCached_ belongs to
    mutable bool activeCached_ = false;
    bool active_ = true;
    bool destroyPending_ = false;    // Destroy was called; it takes effect at the end of the frame
    bool dontDestroyOnLoad_ = false; // survives scene loads (root objects only)
};

template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return go_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return go_->GetComponentInParent<T>();
}
