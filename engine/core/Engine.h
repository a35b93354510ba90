#pragma once
// The engine loop: owns every scene object and runs one frame per tick(dt).
//
// Frame order (fixed; tests rely on it):
//   1. advance the clock (the first frame after reset runs at time 0); modules sample input;
//   2. Start for every behaviour not yet started (active and enabled), in creation order;
//   3. main-thread delivery of finished async work (MainThread queue: HTTP replies, worker results) in
//      completion order, then Start for the behaviours created there;
//   4. fixed-step physics: as many 0.02 s steps as the accumulated frame time holds; each step runs
//      FixedUpdate, then the physics modules (with their collision callbacks);
//   5. Update;
//   6. due invocations and resumed routines, in due-time order, ties in scheduling order. Routine
//      waits never resume in the frame they were set in; invocations set during this step wait for
//      the next frame; a repeating invocation that is behind catches up within the step;
//   7. LateUpdate;
//   8. exactly one OnGUI pass with this frame's input events (modules begin and end the pass);
//   9. render, when a view is attached (modules);
//  10. deferred destroys (OnDisable, OnDestroy, then the objects are freed and their references read
//      null), then a pending scene load.
//
// Lifecycle: Awake runs when a component's object is first active (for a template or a scene: after
// the whole tree is built, in tree order), OnEnable after it and on every activation, Start once
// before the first Update. Deactivating an object stops the routines it owns (a later activation does
// not resume them); its pending invocations keep running. Destroying it ends both without resuming.
// Times compare with a tolerance of 1e-6 s, so that waits land on the frame a fixed frame time reaches.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

// A piece of the engine that hooks into the frame (input, physics, GUI, render). Installed once.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void sampleInput() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void beginGUI() {}
    virtual void endGUI() {}
    virtual void render() {}
    virtual void endFrame() {}
    virtual void reset() {}  // the engine was reset (tests)
};

struct RoutineState {
    Routine::Handle handle;
    ObjectRef<GameObject> owner;
    ObjectRef<Behaviour> starter;
    Wait wait;
    double due = 0;
    uint64_t seq = 0;
    int eligibleFrame = 0;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

class Engine {
public:
    static Engine& instance();
    // Destroys every object, clears the scheduler and the clock, and resets the modules (tests).
    static void reset();

    void tick(double dt);
    void addModule(std::unique_ptr<EngineModule> m);
    template <class T>
    T* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // Scene registry.
    void registerScene(const std::string& name, std::function<void()> builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    void requestSceneLoad(const std::string& name);  // at the end of this frame
    bool loadSceneNow(const std::string& name);      // at once (start-up, tests)
    const std::string& activeScene() const { return activeScene_; }

    // Objects.
    GameObject* createObject(const std::string& name, Transform* parent);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    void destroy(GameObject* obj, float delay);
    void destroy(Component* c);
    void destroyImmediate(GameObject* obj);
    GameObject* instantiate(const Prefab& prefab, Transform* parent, const Vector3* pos, const Quaternion* rot);

    // While a build scope is open, new components wait for their Awake until the scope closes.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    // Routines and invocations.
    std::shared_ptr<RoutineState> startRoutine(Behaviour* starter, Routine r);
    void stopRoutine(const std::shared_ptr<RoutineState>& s);
    void stopRoutinesOf(Behaviour* starter);
    void invoke(Behaviour* target, const std::string& method, double delay, double period);
    void cancelInvoke(Behaviour* target, const std::string* method);
    bool isInvoking(const Behaviour* target, const std::string* method) const;
    size_t routineCount() const;
    size_t invocationCount() const;

    // Lifecycle plumbing used by GameObject and Behaviour.
    void onComponentAdded(Behaviour* b);
    void onActiveChanged(GameObject* obj, bool wasActiveInHierarchy);
    void onEnabledChanged(Behaviour* b);
    bool inScheduler() const { return inScheduler_; }

private:
    Engine();
    struct Invocation {
        ObjectRef<Behaviour> target;
        std::string method;
        double due = 0;
        double period = -1;  // < 0: once
        uint64_t seq = 0;
        int eligibleFrame = 0;
        bool cancelled = false;
    };
    void wake(Behaviour* b);
    void queueStart(Behaviour* b);
    void runStarts();
    enum Step { kFixedStep, kUpdateStep, kLateStep, kGUIStep, kSteps };
    void runStep(Step step, void (Behaviour::*callback)());
    void forget(const std::vector<const Component*>& gone);  // sorted
    void compactLists();
    void runScheduler();
    void resume(const std::shared_ptr<RoutineState>& s);
    void setWait(const std::shared_ptr<RoutineState>& s);
    void finishRoutine(const std::shared_ptr<RoutineState>& s);
    void flushDestroys();
    void prepareDestroy(GameObject* obj, std::vector<GameObject*>& doomed);
    void freeObjects(std::vector<GameObject*>& doomed);
    void collectTree(GameObject* obj, std::vector<GameObject*>& out);
    void pruneDead();
    bool callable(Behaviour* b) const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The behaviours each per-frame step visits: those whose class has that step's callback, in
    // creation order. A removed one leaves a null while a step runs; the list is compacted after.
    std::vector<Behaviour*> steps_[kSteps];
    // Behaviours that may need their Start (woken while active and enabled, not started), in creation
    // order. Start runs in that order; one queued during the pass runs in it when it comes later.
    struct StartEntry {
        uint64_t order;
        Behaviour* b;  // null once done or forgotten
    };
    std::vector<StartEntry> unstarted_;
    size_t startCursor_ = 0;
    bool inStarts_ = false;
    int stepping_ = 0;        // step loops running (lists must keep their places)
    bool listHoles_ = false;  // some list holds nulls
    uint64_t creationOrder_ = 0;
    std::vector<ObjectRef<Behaviour>> pendingAwake_;
    std::vector<ObjectRef<GameObject>> pendingDestroy_;
    std::vector<ObjectRef<Component>> pendingComponentDestroy_;
    std::vector<std::pair<double, ObjectRef<GameObject>>> delayedDestroy_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<Invocation>> invocations_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::map<std::string, std::function<void()>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool scenePending_ = false;
    int buildDepth_ = 0;
    uint64_t seq_ = 0;
    double fixedAccum_ = 0;
    bool firstTick_ = true;
    bool inScheduler_ = false;
    bool dirty_ = false;  // objects were freed: prune behaviour lists
    // Destroys are being carried out: DestroyImmediate joins them.
    bool destroying_ = false;
    double smoothDt_ = 0;
};

// The engine's scene calls.
struct SceneManager {
    static void LoadScene(const std::string& name) { Engine::instance().requestSceneLoad(name); }
    static const std::string& GetActiveSceneName() { return Engine::instance().activeScene(); }
    static void RegisterScene(const std::string& name, std::function<void()> builder) {
        Engine::instance().registerScene(name, std::move(builder));
    }
};

// Object lookup by type, as the engine's FindObjectOfType (active objects, creation order).
template <class T>
T* FindObjectOfType() {
    for (auto& o : Engine::instance().objects())
        if (!o->destroyPending() && o->activeInHierarchy())
            if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}
