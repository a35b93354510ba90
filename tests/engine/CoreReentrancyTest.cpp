/*
 * Checks that the engine survives callbacks that alter the very objects it is walking through.
 * Hooked components log each callback to g_log and then run a hook set by the test, which may
 * destroy objects, move them or start routines. The tests then compare the log, the weak
 * references and the engine's object list. Several run one more frame at the end, so that an entry
 * left behind for a removed object has a chance to do harm. The fixture resets engine and log
 * before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Time.h"

// Callbacks that change the world under the engine's own loops: destroying objects at once, moving
// them between trees, starting routines from a wait's predicate.
namespace {

std::vector<std::string> g_log;

// Each callback with a hook logs first and calls the hook as its last act. The hook may have
// destroyed the component, so nothing that uses its members may be added after that call.
class Hooked : public Behaviour {
  public:
    std::string id;
    std::function<void(Hooked*)> onAwake, onDisable, onDestroy, onPoke;
    explicit Hooked(std::string i = "h") : id(std::move(i)) {}
    void Awake() override {
        g_log.push_back(id + ".Awake");
        if (onAwake) onAwake(this);
    }
    void Update() override { g_log.push_back(id + ".Update"); }
    void OnDisable() override {
        g_log.push_back(id + ".OnDisable");
        if (onDisable) onDisable(this);
    }
    void OnDestroy() override {
        g_log.push_back(id + ".OnDestroy");
        if (onDestroy) onDestroy(this);
    }
    // The predicate is taken by value and so lives in the coroutine itself, but what a lambda
    // captures by reference must outlive the wait.
    Routine waitFor(std::function<bool()> pred) {
        co_await WaitUntil(std::move(pred));
        g_log.push_back(id + ".waited@" + std::to_string(Time::frameCount));
    }
    Routine nextFrame() {
        co_await NextFrame();
        g_log.push_back(id + ".next@" + std::to_string(Time::frameCount));
    }
    void poke() {
        g_log.push_back(id + ".poke");
        if (onPoke) onPoke(this);
    }
    FENWISP_MESSAGES();
};
// Lists poke so that SendMessage can find it by name.
const MessageTable* Hooked::messageTable() const {
    static const MessageTable table{{"poke", &Hooked::poke}};
    return &table;
}

class CoreReentrancyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        g_log.clear();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(0.02);
    }
};

// Destroying the object inside a message takes both components down at once, and b never receives
// the poke that was still due to it.
TEST_F(CoreReentrancyTest, ReceiverDestroyingItsObjectAtOnceEndsTheMessage) {
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Hooked>("a")->onPoke = [](Hooked* h) { ObjectOps::DestroyImmediate(h->gameObject()); };
    g->AddComponent<Hooked>("b");
    ObjectRef<GameObject> ref(g);
    g_log.clear();
    g->SendMessage("poke");
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.poke", "a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                               "b.OnDestroy"}));
}

TEST_F(CoreReentrancyTest, ActivationCallbacksDestroyingTheirObjectAtOnce) {
    // Awake on a first activation.
    GameObject* woken = GameObject::Create("woken");
    // Inactive before the component is added, so that Awake is still to come when the hook is set;
    // on an active object it would already have run.
    woken->SetActive(false);
    woken->AddComponent<Hooked>("a")->onAwake = [](Hooked* h) {
        ObjectOps::DestroyImmediate(h->gameObject());
    };
    woken->AddComponent<Hooked>("b");
    ObjectRef<GameObject> wokenRef(woken);
    woken->SetActive(true);
    EXPECT_FALSE(wokenRef);
    // The first component is destroyed inside its Awake and gets OnDestroy without an OnDisable.
    // The second had not woken, so it gets no callback at all.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnDestroy"})) << "b goes before it woke";

    // OnDisable on a deactivation, with a child after it.
    g_log.clear();
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Hooked>("p")->onDisable = [](Hooked* h) {
        h->onDisable = nullptr;
        ObjectOps::DestroyImmediate(h->gameObject());
    };
    GameObject::Create("child", parent->transform())->AddComponent<Hooked>("c");
    ObjectRef<GameObject> parentRef(parent);
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(parentRef);
    // The parent logs a single OnDisable although deactivation and destruction overlap. The child
    // had not yet been reached by the deactivation and gets its OnDisable from the destruction.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(CoreReentrancyTest, WaitPredicateStartingRoutines) {
    auto* h = GameObject::Create("g")->AddComponent<Hooked>("h");
    tick();
    bool started = false;
    // The lambda refers to the locals h and started, which stay alive because the ticks run inside
    // this test. The flag keeps the 100 routines from being started twice, however often the
    // predicate is asked.
    h->StartCoroutine(h->waitFor([&] {
        // Enough new routines to move the engine's routine list.
        if (!started)
            for (int i = 0; i < 100; ++i) h->StartCoroutine(h->nextFrame());
        started = true;
        return true;
    }));
    // Keeps the lines with an @, which only the two routines write, and so leaves out Awake and
    // Update.
    auto resumed = [] {
        std::vector<std::string> out;
        for (auto& line : g_log)
            if (line.find('@') != std::string::npos) out.push_back(line);
        return out;
    };
    tick();  // frame 2: the predicate holds
    EXPECT_EQ(resumed(), (std::vector<std::string>{"h.waited@2"}));
    tick();
    // One waited line from frame 2 plus 100 next lines from frame 3.
    EXPECT_EQ(resumed().size(), 101u);
    EXPECT_EQ(resumed().back(), "h.next@3") << "routines started in a predicate wait for the next frame";
}

// The move comes too late here: the end of the frame has already begun to destroy the tree when
// OnDestroy hands the child on.
TEST_F(CoreReentrancyTest, OnDestroyChangingTheDoomedTree) {
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("child", doomed->transform());
    child->AddComponent<Hooked>("c");
    doomed->AddComponent<Hooked>("d")->onDestroy = [child, keeper](Hooked* h) {
        child->transform()->SetParent(keeper->transform());  // handed on while its parent goes
        GameObject::Create("late", h->transform())->AddComponent<Hooked>("late");
    };
    tick();
    ObjectRef<GameObject> childRef(child);
    Destroy(doomed);
    tick();
    EXPECT_FALSE(childRef) << "the child was doomed with its parent before it moved";
    EXPECT_EQ(keeper->transform()->childCount(), 0) << "and it left the keeper";
    // The late object was created during the destruction and still has to go with its dying
    // parent. It must be off the engine's list and must have had its OnDestroy.
    for (auto& o : Engine::instance().objects()) EXPECT_NE(o->name, "late") << "made under a dying object";
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "late.OnDestroy"), g_log.end());
    tick();
}

// Here the move comes before the end of the frame, while the parent is merely marked. Leaving the
// tree lifts the mark from the child.
TEST_F(CoreReentrancyTest, ChildTakenOutOfADestroyedTreeInTheSameFrameLivesOn) {
    // An empty scene: loading it adds nothing and only removes what is there.
    Engine::instance().registerScene("Next", [] {});
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Hooked>("c");
    tick();
    Destroy(parent);
    child->transform()->SetParent(nullptr);
    tick();
    ObjectRef<GameObject> childRef(child);
    ASSERT_TRUE(childRef);
    g_log.clear();
    tick();
    // Just an Update: the child carried on as it was and was not woken a second time.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Update"}));
    EXPECT_EQ(GameObject::Find("child"), child);
    SceneManager::LoadScene("Next");
    tick();
    EXPECT_FALSE(childRef) << "a scene load takes it like any other object";
}

// Two destructions that meet themselves: a component whose OnDestroy destroys its own object, and
// a child whose OnDisable destroys the parent that is already being destroyed.
TEST_F(CoreReentrancyTest, DestructionCallbacksDestroyingAtOnce) {
    // A component's own destroy, whose OnDestroy takes its whole object at once.
    GameObject* a = GameObject::Create("a");
    auto* part = a->AddComponent<Hooked>("part");
    part->onDestroy = [](Hooked* h) { ObjectOps::DestroyImmediate(h->gameObject()); };
    a->AddComponent<Hooked>("rest");
    // An object's destroy, whose child's OnDisable takes the parent at once.
    GameObject* b = GameObject::Create("b");
    GameObject* child = GameObject::Create("child", b->transform());
    child->AddComponent<Hooked>("child")->onDisable = [b](Hooked*) { ObjectOps::DestroyImmediate(b); };
    tick();
    ObjectRef<GameObject> aRef(a), bRef(b), childRef(child);
    Destroy(part);
    Destroy(b);
    tick();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(childRef);
    // Exactly one OnDestroy each: a nested destruction must neither repeat the callback nor lose
    // it.
    for (const char* gone : {"part.OnDestroy", "rest.OnDestroy", "child.OnDestroy"})
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), gone), 1) << gone;
    tick();
}

}  // namespace
