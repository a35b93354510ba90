#pragma once
// Components are attached to a GameObject and live and die with it. Behaviour is the base of
// scripted components: it receives the lifecycle callbacks below (see Engine.h for when each runs),
// runs routines and takes by-name calls.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    void SendMessage(const std::string& method, MessageArg arg = {},
                     SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;

    // A short text of the component's notable state for scene dumps (mesh sizes, ...); empty by default.
    virtual std::string describe() const { return {}; }

private:
    friend class GameObject;
    GameObject* go_ = nullptr;
};

class Behaviour;
// The `enabled` switch of a behaviour: assigning it runs OnEnable/OnDisable as the engine would.
class EnabledFlag {
public:
    explicit EnabledFlag(Behaviour* owner) : owner_(owner) {}
    EnabledFlag(const EnabledFlag&) = delete;
    EnabledFlag& operator=(bool v);
    EnabledFlag& operator=(const EnabledFlag& o) { return *this = static_cast<bool>(o); }
    operator bool() const { return value_; }

private:
    Behaviour* owner_;
    bool value_ = true;
};

class Behaviour : public Component {
public:
    EnabledFlag enabled{this};

    // Lifecycle callbacks; each runs only for an enabled behaviour on an active object (Awake: on the
    // first activation even when disabled).
    virtual void Awake() {}       // once, when the object is first active (a whole template or scene first)
    virtual void OnEnable() {}    // after Awake and whenever the behaviour becomes active and enabled
    virtual void Start() {}       // once, before the first Update (frame step 2 or 3)
    virtual void FixedUpdate() {} // each physics step (step 4), before the simulation
    virtual void Update() {}      // step 5
    virtual void LateUpdate() {}  // step 7
    virtual void OnGUI() {}       // step 8, exactly once per frame
    virtual void OnDisable() {}   // when it stops being active and enabled (also before OnDestroy)
    virtual void OnDestroy() {}   // when destroyed (end of frame, step 10), if Awake ran
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    virtual const MessageTable* messageTable() const { return nullptr; }

    bool isActiveAndEnabled() const;

    // Routines owned by this behaviour's object.
    Coroutine StartCoroutine(Routine r);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // By-name calls of a method in this class's message table.
    void Invoke(const std::string& method, float time);
    void InvokeRepeating(const std::string& method, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // The per-frame callbacks a class overrides. The engine visits a behaviour only in the frame steps
    // it has a callback for, so that objects that do nothing each frame cost nothing each frame.
    enum Callback : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    template <class T>
    static constexpr uint8_t CallbacksOf() {
        using Plain = void (Behaviour::*)();
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) m |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) m |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) m |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), Plain>) m |= kOnGUI;
        return m;
    }

    // Engine bookkeeping.
    bool awoken = false;       // Awake has run
    bool started = false;      // Start has run
    bool enabledLive = false;  // OnEnable ran more recently than OnDisable
    bool startQueued = false;  // waits in the engine's list of behaviours that may need Start
    uint8_t callbacks = kFixedUpdate | kUpdate | kLateUpdate | kOnGUI;  // set when added to an object
    uint64_t creationOrder = 0;  // place among all behaviours added so far
};
