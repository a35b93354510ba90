#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace {
// Summed frame times miss round values: ten steps of 0.1 add up to slightly less than 1. Without
// this slack a 1 s wait would end a frame late.
constexpr double kTimeTolerance = 1e-6;
}

// ---------------------------------------------------------------- Component / Behaviour

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }
const std::string& Component::name() const { return go_->name; }
const std::string& Component::tag() const { return go_->tag; }
bool Component::CompareTag(const std::string& t) const { return go_->tag == t; }
void Component::SendMessage(const std::string& method, MessageArg arg, SendMessageOptions opt) const {
    go_->SendMessage(method, std::move(arg), opt);
}

EnabledFlag& EnabledFlag::operator=(bool v) {
    if (v == value_) return *this;
    // The value changes before the engine is told, so onEnabledChanged and the callbacks it runs
    // read the new state. Assigning the current value runs no callback.
    value_ = v;
    Engine::instance().onEnabledChanged(owner_);
    return *this;
}

bool Behaviour::isActiveAndEnabled() const { return enabled && gameObject() && gameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine r) { return Coroutine(Engine::instance().startRoutine(this, std::move(r))); }
void Behaviour::StopCoroutine(const Coroutine& c) {
    if (c.state()) Engine::instance().stopRoutine(c.state());
}
void Behaviour::StopAllCoroutines() { Engine::instance().stopRoutinesOf(this); }
// A negative period marks a call that runs once.
void Behaviour::Invoke(const std::string& method, float time) { Engine::instance().invoke(this, method, time, -1); }
void Behaviour::InvokeRepeating(const std::string& method, float time, float repeatRate) {
    // The lower bound keeps the scheduler finite. It repeats a call until its due time has passed
    // the current time, which a period of 0 would never reach. At the bound, a 0.02 s frame makes
    // about 200 calls.
    Engine::instance().invoke(this, method, time, std::max(repeatRate, 1e-4f));
}
void Behaviour::CancelInvoke() { Engine::instance().cancelInvoke(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { Engine::instance().cancelInvoke(this, &method); }
bool Behaviour::IsInvoking() const { return Engine::instance().isInvoking(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return Engine::instance().isInvoking(this, &method); }

bool Coroutine::running() const { return state_ && !state_->done; }

void Routine::promise_type::unhandled_exception() { Debug::LogError("a routine ended with an exception"); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::instance().createObject(name, parent);
}

// Searches in creation order and returns the first match. Inactive objects and those marked for
// destruction are passed over, so a replacement made in the same frame is found instead of the
// object it replaces.
GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : Engine::instance().objects())
        if (!o->destroyPending_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Engine::instance().objects())
        if (!o->destroyPending_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::instance().objects())
        if (!o->destroyPending_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

bool GameObject::refreshActive() const {
    bool active = active_;
    if (active)
        if (Transform* p = transform_->parent()) active = p->gameObject()->activeInHierarchy();
    activeCached_ = active;
    activeSeen_ = activityEpoch_;
    return active;
}

void GameObject::SetActive(bool value) {
    if (value == active_) return;
    bool was = activeInHierarchy();
    active_ = value;
    HierarchyChanged();
    if (activeInHierarchy() != was) Engine::instance().onActiveChanged(this, was);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->go_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        if (!transform_) transform_ = t;
    }
    // This comes last because outside a build it runs Awake at once, and Awake needs its owner and
    // the component list in place.
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Engine::instance().onComponentAdded(b);
}

void GameObject::SendMessage(const std::string& method, MessageArg arg, SendMessageOptions opt) {
    bool received = false;
    if (activeInHierarchy()) {
        // Index loop: a receiver may add components or send further messages. It may also destroy
        // this object at once, which ends the message there.
        ObjectRef<GameObject> self(this);
        for (size_t i = 0; i < components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components_[i].get());
            if (!b) continue;
            const MessageTable* table = b->messageTable();
            const MessageTable::Call* call = table ? table->find(method) : nullptr;
            if (!call) continue;
            // An argument that does not fit does not count as received, so such a message can give
            // two warnings: this one and the one for a missing receiver.
            if ((*call)(*b, arg))
                received = true;
            else
                Debug::LogWarning("message " + method + " to " + name + ": argument does not fit the receiver");
            if (!self) return;
        }
    }
    if (!received && opt == SendMessageOptions::RequireReceiver)
        Debug::LogWarning("SendMessage " + method + " has no receiver on " + name);
}

// ---------------------------------------------------------------- Object operations

GameObject* ObjectOps::Instantiate(const Prefab& prefab, Transform* parent) {
    return Engine::instance().instantiate(prefab, parent, nullptr, nullptr);
}
GameObject* ObjectOps::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Engine::instance().instantiate(prefab, parent, &position, &rotation);
}
void ObjectOps::Destroy(GameObject* obj, float delay) { Engine::instance().destroy(obj, delay); }
void ObjectOps::Destroy(Component* c) { Engine::instance().destroy(c); }
void ObjectOps::DestroyImmediate(GameObject* obj) { Engine::instance().destroyImmediate(obj); }
void ObjectOps::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the root because a scene load tests roots alone; a mark on a child would
    // have no effect.
    GameObject* root = obj->transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
}

// ---------------------------------------------------------------- Engine

Engine::Engine() = default;

Engine& Engine::instance() {
    static Engine* e = new Engine();  // never freed: objects may outlive static destruction order
    return *e;
}

void Engine::reset() {
    Engine& e = instance();
    for (auto& r : e.routines_) {
        if (r->handle) r->handle.destroy();
        r->handle = nullptr;
        r->done = true;
    }
    e.routines_.clear();
    e.invocations_.clear();
    // Free every object; no callbacks run (the world is being torn down).
    std::vector<std::unique_ptr<GameObject>> objs = std::move(e.objects_);
    e.objects_.clear();
    for (auto& list : e.steps_) list.clear();
    e.unstarted_.clear();
    e.listHoles_ = false;
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) it->reset();
    e.pendingAwake_.clear();
    e.pendingDestroy_.clear();
    e.pendingComponentDestroy_.clear();
    e.delayedDestroy_.clear();
    e.activeScene_.clear();
    e.pendingScene_.clear();
    e.scenePending_ = false;
    e.buildDepth_ = 0;
    e.fixedAccum_ = 0;
    e.firstTick_ = true;
    e.smoothDt_ = 0;
    Time::time = 0;
    Time::timeAsDouble = 0;
    Time::deltaTime = 0;
    Time::smoothDeltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::realtimeSinceStartup = 0;
    Time::frameCount = 0;
    MainThread::drain();
    for (auto& m : e.modules_) m->reset();
}

void Engine::addModule(std::unique_ptr<EngineModule> m) { modules_.push_back(std::move(m)); }

void Engine::registerScene(const std::string& name, std::function<void()> builder) { scenes_[name] = std::move(builder); }

void Engine::requestSceneLoad(const std::string& name) {
    // The load waits for the end of the frame; of several requests in one frame the last one wins.
    pendingScene_ = name;
    scenePending_ = true;
}

// Replaces the current scene at once. An unregistered name is refused before anything is torn
// down, so the old scene stays intact.
bool Engine::loadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Debug::LogError("scene \"" + name + "\" is not registered; staying in \"" + activeScene_ + "\"");
        Trace::Event("scene", "missing " + name);
        return false;
    }
    // Tear down everything that does not outlive scene loads.
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->dontDestroyOnLoad()) doomed.push_back(o.get());
    for (GameObject* g : doomed) {
        if (!g->destroyPending_) destroy(g, 0);
    }
    // The old scene is freed before the builder runs, so its OnDisable and OnDestroy come before
    // the first Awake of the new scene, and lookups in the new scene cannot return old objects.
    flushDestroys();
    activeScene_ = name;
    Trace::Event("scene", "load " + name);
    auto builder = it->second;  // the builder may register scenes
    beginBuild();
    builder();
    endBuild();
    return true;
}

GameObject* Engine::createObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(name)));
    GameObject* g = objects_.back().get();
    g->AddComponent<Transform>();
    if (parent) g->transform()->SetParent(parent, false);
    return g;
}

void Engine::endBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    // An inner build leaves its behaviours queued: a template instantiated by a scene builder is
    // woken together with the scene, when all objects exist.
    if (buildDepth_ > 0) return;
    // The queue is moved out because an Awake may instantiate a template, which fills and empties
    // the queue again while this loop runs.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& r : pending)
        if (Behaviour* b = r.get()) wake(b);
}

GameObject* Engine::instantiate(const Prefab& prefab, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    if (!prefab) {
        Debug::LogError("Instantiate: the template \"" + prefab.name + "\" is not set");
        return nullptr;
    }
    beginBuild();
    GameObject* root = prefab.build();
    if (root) {
        root->name = (prefab.name.empty() ? root->name : prefab.name) + "(Clone)";
        Transform* t = root->transform();
        if (pos) {
            if (parent) t->SetParent(parent, false);
            t->setPosition(*pos);
            t->setRotation(*rot);
        } else if (parent) {
            t->SetParent(parent, false);
        }
    }
    // Name, parent and place are set before the build closes, so Awake already sees them. Inside
    // an outer build, Awake has not run yet when this returns.
    endBuild();
    return root;
}

void Engine::wake(Behaviour* b) {
    GameObject* g = b->gameObject();
    if (!g || g->destroyPending_ || !g->activeInHierarchy()) return;
    if (!b->awoken) {
        b->awoken = true;
        ObjectRef<Behaviour> keep(b);
        b->Awake();
        if (!keep) return;
    }
    if (b->enabled && !b->enabledLive && g->activeInHierarchy()) {
        b->enabledLive = true;
        ObjectRef<Behaviour> keep(b);
        b->OnEnable();
        if (!keep) return;
    }
    if (b->enabled && g->activeInHierarchy()) queueStart(b);
}

void Engine::queueStart(Behaviour* b) {
    if (b->started || b->startQueued) return;
    b->startQueued = true;
    const StartEntry e{b->creationOrder, b};
    auto at = std::upper_bound(unstarted_.begin(), unstarted_.end(), e,
                               [](const StartEntry& x, const StartEntry& y) { return x.order < y.order; });
    // One placed before the running pass's position waits for the next pass, as it would have in a
    // scan of all behaviours in creation order.
    if (inStarts_ && static_cast<size_t>(at - unstarted_.begin()) <= startCursor_) ++startCursor_;
    unstarted_.insert(at, e);
}

void Engine::onComponentAdded(Behaviour* b) {
    b->creationOrder = ++creationOrder_;
    for (int s = 0; s < kSteps; ++s)
        if (b->callbacks & (1 << s)) steps_[s].push_back(b);
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(ObjectRef<Behaviour>(b));
        return;
    }
    wake(b);
}

// Lists a parent before its children and includes inactive ones; the callers test the active state
// themselves.
void Engine::collectTree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform()->children()) collectTree(c->gameObject(), out);
}

// Carries a change of an object's effective state to its whole subtree. The tree is listed
// beforehand, since the callbacks may move or create objects.
void Engine::onActiveChanged(GameObject* obj, bool wasActiveInHierarchy) {
    std::vector<GameObject*> tree;
    collectTree(obj, tree);
    // A callback may destroy objects of the tree at once; they are skipped from then on.
    std::vector<ObjectRef<GameObject>> live(tree.begin(), tree.end());
    if (wasActiveInHierarchy) {
        // Now inactive: OnDisable, and the routines owned by these objects end.
        for (auto& g : live)
            for (size_t i = 0; g && i < g->components_.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()))
                    if (b->enabledLive) {
                        b->enabledLive = false;
                        b->OnDisable();
                    }
        // These routines end for good: activating the object again does not continue them, so they
        // have to be started anew, for example in OnEnable. Ended entries stay in the list until
        // pruneDead, which keeps this loop valid.
        for (auto& r : routines_) {
            GameObject* owner = r->owner.get();
            if (!r->done && owner && !owner->activeInHierarchy()) stopRoutine(r);
        }
    } else {
        // A behaviour may enter the queue twice, once when added and once here; the second wake
        // then finds nothing left to do.
        if (buildDepth_ > 0) {
            for (GameObject* g : tree)
                for (auto& c : g->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) pendingAwake_.push_back(ObjectRef<Behaviour>(b));
            return;
        }
        for (auto& g : live) {
            // A child whose own switch is off stays inactive although its parent came on. An
            // earlier callback may also have switched the object off again.
            if (!g || !g->activeInHierarchy()) continue;
            for (size_t i = 0; g && i < g->components_.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) wake(b);
        }
    }
}

void Engine::onEnabledChanged(Behaviour* b) {
    GameObject* g = b->gameObject();
    if (!g || !g->activeInHierarchy()) return;
    if (b->enabled) {
        if (buildDepth_ > 0 && !b->awoken) return;  // woken when the build closes
        wake(b);
    } else if (b->enabledLive) {
        b->enabledLive = false;
        b->OnDisable();
    }
}

// Queues an object for freeing at the end of the frame. With a delay the object is not marked yet:
// it can still be found and updated until the time is due, and tick then passes it here again with
// delay 0.
void Engine::destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        delayedDestroy_.emplace_back(Time::timeAsDouble + delay, ObjectRef<GameObject>(obj));
        return;
    }
    if (obj->destroyPending_) return;
    std::vector<GameObject*> tree;
    collectTree(obj, tree);
    // Marking the whole tree takes children out of lookups and frame callbacks at once, while
    // their memory stays valid for code still holding pointers to them.
    for (GameObject* g : tree) g->destroyPending_ = true;
    pendingDestroy_.push_back(ObjectRef<GameObject>(obj));
}

void Engine::destroy(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("a Transform cannot be destroyed on its own");
        return;
    }
    pendingComponentDestroy_.push_back(ObjectRef<Component>(c));
}

void Engine::destroyImmediate(GameObject* obj) {
    if (!obj) return;
    // From OnDisable/OnDestroy of a destroy under way, freeing at once would pull objects from under
    // it; the object goes with that destroy instead.
    if (destroying_) {
        destroy(obj, 0);
        return;
    }
    destroying_ = true;
    std::vector<GameObject*> doomed;
    prepareDestroy(obj, doomed);
    freeObjects(doomed);
    destroying_ = false;
}

void Engine::prepareDestroy(GameObject* obj, std::vector<GameObject*>& doomed) {
    std::vector<GameObject*> tree;
    collectTree(obj, tree);
    for (GameObject* g : tree) g->destroyPending_ = true;
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
                if (b->enabledLive) {
                    b->enabledLive = false;
                    b->OnDisable();
                }
                if (b->awoken) {
                    b->awoken = false;  // OnDestroy runs once
                    b->OnDestroy();
                }
            }
    Transform* t = obj->transform();
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
        t->parent_ = nullptr;
        GameObject::HierarchyChanged();
    }
    doomed.insert(doomed.end(), tree.begin(), tree.end());
}

void Engine::freeObjects(std::vector<GameObject*>& doomed) {
    if (doomed.empty()) return;
    // OnDisable/OnDestroy may have changed the doomed trees: what now hangs under a doomed object goes
    // with it, and a doomed object moved under a surviving one leaves it.
    std::unordered_set<GameObject*> inDoomed(doomed.begin(), doomed.end());
    for (size_t k = 0; k < doomed.size(); ++k) {
        const std::vector<Transform*> children = doomed[k]->transform()->children_;
        for (Transform* c : children) {
            if (inDoomed.count(c->gameObject())) continue;
            std::vector<GameObject*> more;
            prepareDestroy(c->gameObject(), more);
            for (GameObject* g : more)
                if (inDoomed.insert(g).second) doomed.push_back(g);
        }
    }
    for (GameObject* g : doomed) {
        Transform* t = g->transform();
        if (t->parent_ && !inDoomed.count(t->parent_->gameObject())) {
            auto& sib = t->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
            t->parent_ = nullptr;
            GameObject::HierarchyChanged();
        }
    }
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    // End the routines owned by these objects without resuming them.
    for (auto& r : routines_) {
        GameObject* owner = r->owner.get();
        if (!r->done && owner && std::binary_search(doomed.begin(), doomed.end(), owner)) stopRoutine(r);
    }
    // Children are detached from a doomed parent before anything is freed.
    for (GameObject* g : doomed) g->transform()->children_.clear();
    GameObject::HierarchyChanged();
    std::vector<std::unique_ptr<GameObject>> freed;
    for (auto& o : objects_)
        if (o && std::binary_search(doomed.begin(), doomed.end(), o.get())) freed.push_back(std::move(o));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    std::vector<const Component*> gone;
    for (auto& g : freed)
        for (auto& c : g->components_) gone.push_back(c.get());
    std::sort(gone.begin(), gone.end());
    forget(gone);
    freed.clear();  // references read null from here on
    doomed.clear();
    dirty_ = true;
}

// Drops ended routines and cancelled or orphaned calls. Stopping merely marks them, because it
// often happens while these lists are being walked; the removal is gathered here.
void Engine::pruneDead() {
    if (!dirty_) return;
    dirty_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->done; }), routines_.end());
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](auto& i) { return i->cancelled || !i->target; }),
                       invocations_.end());
}

void Engine::flushDestroys() {
    const bool wasDestroying = destroying_;
    destroying_ = true;
    bool freedObjects = false;
    for (int guard = 0; guard < 64; ++guard) {
        if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) break;
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject* g = c->gameObject();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->enabledLive) {
                    b->enabledLive = false;
                    b->OnDisable();
                }
                if (b->awoken) b->OnDestroy();
                for (auto& r : routines_)
                    if (r->starter.get() == b) stopRoutine(r);
                forget({b});
            }
            auto& cs = g->components_;
            for (auto it = cs.begin(); it != cs.end(); ++it)
                if (it->get() == c) {
                    cs.erase(it);
                    break;
                }
            dirty_ = true;
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        freedObjects = freedObjects || !objs.empty();
        std::vector<GameObject*> doomed;
        for (auto& ref : objs)
            if (GameObject* g = ref.get()) prepareDestroy(g, doomed);
        freeObjects(doomed);
    }
    // An object taken out of a destroyed tree before the end of the frame was not destroyed with it:
    // it lives on as any other object.
    if (freedObjects && pendingDestroy_.empty())
        for (auto& o : objects_) o->destroyPending_ = false;
    destroying_ = wasDestroying;
    pruneDead();
}

// ---------------------------------------------------------------- routines and invocations

std::shared_ptr<RoutineState> Engine::startRoutine(Behaviour* starter, Routine r) {
    auto s = std::make_shared<RoutineState>();
    s->handle = r.release();
    s->starter = ObjectRef<Behaviour>(starter);
    s->owner = ObjectRef<GameObject>(starter ? starter->gameObject() : nullptr);
    if (!s->handle) {
        s->done = true;
        return s;
    }
    if (!starter || !starter->gameObject() || !starter->gameObject()->activeInHierarchy()) {
        Debug::LogWarning("a routine cannot start on an inactive object");
        finishRoutine(s);
        return s;
    }
    // Listed before its first run, so that a StopAllCoroutines made from within the routine finds
    // it.
    routines_.push_back(s);
    // The body runs up to its first wait inside this call, so its effects are visible to the
    // caller as soon as StartCoroutine returns.
    resume(s);
    return s;
}

void Engine::resume(const std::shared_ptr<RoutineState>& s) {
    // A coroutine frame cannot be freed while its code is executing. When a routine stops itself,
    // stopRoutine sees this flag and leaves a request, which is honoured below once the code has
    // suspended.
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopRequested) {
        finishRoutine(s);
        return;
    }
    setWait(s);
}

void Engine::setWait(const std::shared_ptr<RoutineState>& s) {
    s->wait = std::move(s->handle.promise().pending);
    s->handle.promise().pending = Wait{};
    s->seq = ++seq_;
    // A routine resumes at most once per frame: a wait of 0 s begun in frame 10 ends in frame 11
    // at the earliest.
    s->eligibleFrame = Time::frameCount + 1;
    switch (s->wait.kind) {
        // The wait counts from the current frame's time: 2 s begun at 3.5 is due at 5.5. The other
        // kinds take the present time, which serves purely for ordering.
        case Wait::Kind::Seconds: s->due = Time::timeAsDouble + s->wait.seconds; break;
        default: s->due = Time::timeAsDouble; break;
    }
}

void Engine::finishRoutine(const std::shared_ptr<RoutineState>& s) {
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
    s->wait = Wait{};
    dirty_ = true;
}

void Engine::stopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
        return;
    }
    finishRoutine(s);
}

void Engine::stopRoutinesOf(Behaviour* starter) {
    for (auto& r : routines_)
        if (!r->done && r->starter.get() == starter) stopRoutine(r);
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += !r->done;
    return n;
}

size_t Engine::invocationCount() const {
    size_t n = 0;
    for (auto& i : invocations_) n += !i->cancelled && i->target;
    return n;
}

void Engine::invoke(Behaviour* target, const std::string& method, double delay, double period) {
    const MessageTable* table = target->messageTable();
    // The name is checked when the call is scheduled, so a wrong one is reported at its source and
    // not after the delay.
    if (!table || !table->find(method)) {
        Debug::LogWarning("Invoke: " + target->name() + " has no method \"" + method + "\" to call by name");
        return;
    }
    auto inv = std::make_shared<Invocation>();
    inv->target = ObjectRef<Behaviour>(target);
    inv->method = method;
    inv->due = Time::timeAsDouble + std::max(0.0, delay);
    inv->period = period;
    inv->seq = ++seq_;
    // A call with no delay made from Update still runs in this frame's step 6. Made from within
    // the scheduler, it waits for the next frame, as this frame's queue is already collected.
    inv->eligibleFrame = inScheduler_ ? Time::frameCount + 1 : Time::frameCount;
    invocations_.push_back(inv);
}

void Engine::cancelInvoke(Behaviour* target, const std::string* method) {
    for (auto& i : invocations_)
        if (i->target.get() == target && (!method || i->method == *method)) i->cancelled = true;
}

bool Engine::isInvoking(const Behaviour* target, const std::string* method) const {
    for (auto& i : invocations_)
        if (!i->cancelled && i->target.get() == target && (!method || i->method == *method)) return true;
    return false;
}

// Works in two passes: first it collects all that is due, then it runs the items by due time and,
// for equal times, in the order they were scheduled. At time 1.02, a call due at 0.98 runs before
// a routine due at 1.00, whatever list they come from.
void Engine::runScheduler() {
    struct Item {
        double due;
        uint64_t seq;
        std::shared_ptr<RoutineState> routine;
        std::shared_ptr<Invocation> call;
        bool operator>(const Item& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    const double now = Time::timeAsDouble + kTimeTolerance;
    const int frame = Time::frameCount;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
    // Index loop: a WaitUntil predicate may start routines (they wait for the next frame).
    for (size_t k = 0; k < routines_.size(); ++k) {
        std::shared_ptr<RoutineState> r = routines_[k];
        if (r->done || r->running || r->eligibleFrame > frame) continue;
        bool ready = false;
        switch (r->wait.kind) {
            case Wait::Kind::NextFrame: ready = true; break;
            case Wait::Kind::Seconds: ready = r->due <= now; break;
            case Wait::Kind::Until: ready = !r->wait.pred || r->wait.pred(); break;
            // Tested while collecting, so a routine waiting for another that ends in this frame's
            // second pass continues one frame later.
            case Wait::Kind::Routine: ready = !r->wait.other || r->wait.other->done; break;
        }
        if (ready) q.push({r->due, r->seq, r, nullptr});
    }
    for (auto& i : invocations_)
        if (!i->cancelled && i->target && i->eligibleFrame <= frame && i->due <= now) q.push({i->due, i->seq, nullptr, i});

    inScheduler_ = true;
    while (!q.empty()) {
        Item it = q.top();
        q.pop();
        if (it.routine) {
            auto& r = it.routine;
            // An item run earlier in this pass may have stopped this routine, and its frame would
            // be gone.
            if (r->done) continue;
            if (!r->owner || r->owner->destroyPending()) {
                // The owner is being destroyed: the routine ends without resuming.
                if (!r->owner) finishRoutine(r);
                continue;
            }
            resume(r);
        } else {
            auto& i = it.call;
            Behaviour* b = i->target.get();
            if (i->cancelled || !b) continue;
            if (b->gameObject()->destroyPending()) continue;
            const MessageTable* table = b->messageTable();
            const MessageTable::Call* call = table ? table->find(i->method) : nullptr;
            // Marked as used before the call, so IsInvoking reads false inside the method and the
            // method can schedule itself again.
            if (i->period < 0) i->cancelled = true;
            if (call) (*call)(*b, MessageArg{});
            if (i->period >= 0 && !i->cancelled) {
                // The next time counts from the due time and not from now, so late frames cause no
                // drift and missed calls are made up. With period 0.1, due 1.0 and time 1.25,
                // calls run for 1.0, 1.1 and 1.2, leaving 1.3 for later.
                i->due += i->period;
                i->seq = ++seq_;
                if (i->due <= now) q.push({i->due, i->seq, nullptr, i});
            }
        }
    }
    inScheduler_ = false;
}

// The test for frame callbacks. Routines and by-name calls do not pass through it, so they go on
// while a behaviour is disabled on an active object.
bool Engine::callable(Behaviour* b) const {
    GameObject* g = b->gameObject();
    return b->enabled && !g->destroyPending() && g->activeInHierarchy();
}

void Engine::forget(const std::vector<const Component*>& gone) {
    if (gone.empty()) return;
    auto isGone = [&](const Behaviour* b) {
        return b && std::binary_search(gone.begin(), gone.end(), static_cast<const Component*>(b));
    };
    for (auto& list : steps_)
        for (Behaviour*& b : list)
            if (isGone(b)) b = nullptr;
    for (StartEntry& e : unstarted_)
        if (isGone(e.b)) e.b = nullptr;
    listHoles_ = true;
    compactLists();
}

void Engine::compactLists() {
    if (!listHoles_ || stepping_ > 0 || inStarts_) return;
    listHoles_ = false;
    for (auto& list : steps_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    unstarted_.erase(
        std::remove_if(unstarted_.begin(), unstarted_.end(), [](const StartEntry& e) { return !e.b; }),
        unstarted_.end());
}

void Engine::runStarts() {
    if (unstarted_.empty()) return;
    inStarts_ = true;
    for (startCursor_ = 0; startCursor_ < unstarted_.size(); ++startCursor_) {
        Behaviour* b = unstarted_[startCursor_].b;
        if (!b) continue;
        GameObject* g = b->gameObject();
        // Waiting for destruction: freed at the end of the frame, or kept when taken out of the tree.
        if (!b->started && b->awoken && b->enabled && g->activeInHierarchy() && g->destroyPending()) continue;
        unstarted_[startCursor_].b = nullptr;
        listHoles_ = true;
        b->startQueued = false;
        // Deactivated or disabled: queued again when woken.
        if (b->started || !b->awoken || !callable(b)) continue;
        b->started = true;
        b->Start();
    }
    inStarts_ = false;
    compactLists();
}

void Engine::runStep(Step step, void (Behaviour::*callback)()) {
    ++stepping_;
    const std::vector<Behaviour*>& list = steps_[step];
    // Behaviours added during the step have not started, so it passes them by.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->started && callable(b)) (b->*callback)();
    }
    --stepping_;
}

void Engine::tick(double dt) {
    // 1. clock and input
    if (firstTick_) {
        firstTick_ = false;
        dt = 0;
    }
    Time::frameCount += 1;
    Time::timeAsDouble += dt;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::deltaTime = static_cast<float>(dt);
    Time::unscaledDeltaTime = Time::deltaTime;
    Time::realtimeSinceStartup = Time::time;
    smoothDt_ = smoothDt_ == 0 ? dt : smoothDt_ * 0.8 + dt * 0.2;
    Time::smoothDeltaTime = static_cast<float>(smoothDt_);
    for (auto& m : modules_) m->sampleInput();

    // 2. Start
    runStarts();

    // 3. async results, then Start for what they created
    MainThread::drain();
    runStarts();

    // 4. fixed-step physics
    fixedAccum_ += dt;
    const double step = Time::fixedDeltaTime;
    while (fixedAccum_ + kTimeTolerance >= step) {
        fixedAccum_ -= step;
        runStep(kFixedStep, &Behaviour::FixedUpdate);
        for (auto& m : modules_) m->fixedStep(static_cast<float>(step));
    }
    if (fixedAccum_ < 0) fixedAccum_ = 0;

    // 5. Update
    runStep(kUpdateStep, &Behaviour::Update);

    // 6. invocations and routines
    runScheduler();

    // 7. LateUpdate
    runStep(kLateStep, &Behaviour::LateUpdate);

    // 8. one GUI pass
    for (auto& m : modules_) m->beginGUI();
    runStep(kGUIStep, &Behaviour::OnGUI);
    for (auto& m : modules_) m->endGUI();

    // 9. render
    for (auto& m : modules_) m->render();

    // 10. destroys, then a scene load
    for (auto& [due, ref] : delayedDestroy_)
        if (ref && due <= Time::timeAsDouble + kTimeTolerance) {
            destroy(ref.get(), 0);
            ref.reset();
        }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(), [](auto& d) { return !d.second; }),
                          delayedDestroy_.end());
    flushDestroys();
    for (auto& m : modules_) m->endFrame();
    if (scenePending_) {
        scenePending_ = false;
        loadSceneNow(pendingScene_);
    }
    pruneDead();
    compactLists();
}
