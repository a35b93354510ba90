/*
 * Runs small scenes through the engine's frame loop and compares the callback log, object lookups
 * and transform values with exact expectations. Recorder components append a line to the shared
 * g_log for each callback, so a test builds objects, changes something, ticks, and then reads the
 * order of events from the log. The EngineTest fixture resets the engine and the log before each
 * test, which lets frame numbers and times be written as constants: the first tick is frame 1 at
 * time 0, and each further one adds 0.02 s by default. Tests clear g_log themselves where set-up
 * callbacks are not part of the check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace {

// The unnamed namespace gives this internal linkage, so it stays separate from the variable of the
// same name in the re-entrancy tests.
std::vector<std::string> g_log;

// Each override logs the id, a dot and the callback's name. A subclass that overrides one again
// has to call the Recorder version, or its line goes missing from the log.
class Recorder : public Behaviour {
public:
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnGUI() override { g_log.push_back(id + ".OnGUI"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    // Called by name through the message table rather than by the frame loop. The number after the
    // @ tells which frame ran it.
    void tick() { g_log.push_back(id + ".invoke@" + std::to_string(Time::frameCount)); }
    // The part after the co_await reads id through this, so the component has to exist for as long
    // as the routine can still be resumed.
    Routine waits() {
        g_log.push_back(id + ".routine-begin");
        co_await NextFrame();
        g_log.push_back(id + ".routine-resumed@" + std::to_string(Time::frameCount));
    }
    // Declares messageTable(), whose definition follows the class.
    FENWISP_MESSAGES();
};
const MessageTable* Recorder::messageTable() const {
    // Built on the first call and then shared by every Recorder, derived ones included. A method
    // has to be listed here before Invoke, InvokeRepeating or SendMessage can reach it by its
    // name.
    static const MessageTable table{{"tick", &Recorder::tick}};
    return &table;
}

class EngineTest : public ::testing::Test {
protected:
    // The log is cleared after the reset, so nothing that a reset might write leaks into the next
    // test. Muting does not stop the capture: tests still look for messages with CapturedContains.
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        g_log.clear();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void tick(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(dt);
    }
};

// Fixes the order inside a frame. In frame 1 it is Starts, async results, Updates, invocations,
// resumed routines, LateUpdates and OnGUI, with each phase finished for both objects before the
// next begins.
TEST_F(EngineTest, FrameOrderAcrossTwoFrames) {
    // Between beginBuild and endBuild the components are added but not yet woken; their Awake and
    // OnEnable calls come in creation order when the build ends.
    Engine::instance().beginBuild();
    auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("b")->AddComponent<Recorder>("b");
    Engine::instance().endBuild();
    // A delay of 0 does not call the method here. It runs in the coming frame, after the Updates,
    // hence a.invoke@1.
    a->Invoke("tick", 0);
    // The wait begins before frame 1, so frame 1 already counts as the next frame and the routine
    // resumes there.
    a->StartCoroutine(a->waits());
    MainThread::post([] { g_log.push_back("async"); });
    tick();  // frame 1: time 0, no physics step
    tick();  // frame 2: one 0.02 s physics step
    Destroy(b->gameObject());
    tick();
    std::vector<std::string> expected = {
        "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",  // a whole build wakes together
        "a.routine-begin",                                   // first segment runs at once
        // frame 1
        "a.Start", "b.Start", "async", "a.Update", "b.Update", "a.invoke@1", "a.routine-resumed@1", "a.LateUpdate",
        "b.LateUpdate", "a.OnGUI", "b.OnGUI",
        // frame 2
        "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnGUI",
        "b.OnGUI",
        // frame 3: b, destroyed between frames, gets no more callbacks and goes at the end of the frame
        "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI", "b.OnDisable", "b.OnDestroy"};
    EXPECT_EQ(g_log, expected);
}

// Destroy marks the object and its children at once but removes them at the end of the frame. The
// weak references therefore still hold right after the call and are empty after the tick, while
// the raw pointers must not be used from then on.
TEST_F(EngineTest, DeferredDestroyAndWeakReferences) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* rec = child->AddComponent<Recorder>("c");
    ObjectRef<GameObject> pref(parent), cref(child);
    ObjectRef<Recorder> rref(rec);
    tick();
    Destroy(parent);
    EXPECT_TRUE(cref) << "destruction waits for the end of the frame";
    EXPECT_EQ(GameObject::Find("child"), nullptr) << "but a pending object is no longer found";
    tick();
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref) << "children go with their parent";
    EXPECT_FALSE(rref);
    EXPECT_EQ(g_log.back(), "c.OnDestroy");
}

// Deactivation ends the routine for good, even though the object is switched on again, while the
// repeating call keeps its schedule.
TEST_F(EngineTest, DeactivationCallsOnDisableAndStopsRoutinesButNotInvocations) {
    GameObject* g = GameObject::Create("g");
    auto* r = g->AddComponent<Recorder>("g");
    tick();
    r->StartCoroutine(r->waits());
    // Set at time 0 in frame 1, so the calls fall due at 0.02, 0.04 and 0.06 s, which are frames
    // 2, 3 and 4.
    r->InvokeRepeating("tick", 0.02f, 0.02f);
    g->SetActive(false);
    // Drops the start-up lines, the routine's first segment and the OnDisable, leaving only what
    // happens while inactive and after waking.
    g_log.clear();
    tick(2);
    g->SetActive(true);
    tick();
    std::vector<std::string> expected = {"g.invoke@2", "g.invoke@3", "g.OnEnable", "g.FixedUpdate", "g.Update", "g.invoke@4",
                                         "g.LateUpdate", "g.OnGUI"};
    EXPECT_EQ(g_log, expected) << "the routine never resumes; invocations keep running while inactive";
}

// A component added to an inactive object gets no callback at all until the object is first
// activated; then Awake and OnEnable both come inside the SetActive call.
TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* g = GameObject::Create("g");
    g->SetActive(false);
    g->AddComponent<Recorder>("g");
    EXPECT_TRUE(g_log.empty());
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"g.Awake", "g.OnEnable"}));
}

TEST_F(EngineTest, SceneLoadKeepsOnlyDontDestroyOnLoadObjects) {
    Engine::instance().registerScene("One", [] { GameObject::Create("fromOne"); });
    Engine::instance().registerScene("Two", [] { GameObject::Create("fromTwo"); });
    // Loads at once, without waiting for a tick, so fromOne exists before the keeper is made.
    ASSERT_TRUE(Engine::instance().loadSceneNow("One"));
    GameObject* keeper = GameObject::Create("sound 10 BG");
    // Without this the keeper would go with fromOne when scene Two replaces the first.
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("Two");
    EXPECT_NE(GameObject::Find("fromOne"), nullptr) << "a load waits for the end of the frame";
    tick();
    EXPECT_EQ(GameObject::Find("fromOne"), nullptr);
    EXPECT_NE(GameObject::Find("fromTwo"), nullptr);
    EXPECT_NE(GameObject::Find("sound 10 BG"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");

    // An unknown name leaves the current scene in place and logs a message that contains the name.
    SceneManager::LoadScene("NoSuchScene");
    tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");
    EXPECT_TRUE(Debug::CapturedContains("NoSuchScene"));
}

// Two objects share the name x, and Find returns the one created first. The tag search returns its
// matches in creation order and leaves out c, which is inactive.
TEST_F(EngineTest, FindByNameAndTagInCreationOrder) {
    GameObject* a = GameObject::Create("x");
    a->tag = "Enemy";
    GameObject* b = GameObject::Create("x");
    b->tag = "Enemy";
    GameObject* c = GameObject::Create("y");
    c->tag = "Enemy";
    c->SetActive(false);
    EXPECT_EQ(GameObject::Find("x"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, b}));
    GameObject* child = GameObject::Create("child", c->transform());
    // The child itself was never switched off; it is inactive because its parent c is. The search
    // skips it unless true is passed to include inactive objects.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(c->GetComponentsInChildren<Recorder>().empty());
    EXPECT_EQ(c->GetComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST_F(EngineTest, TransformHierarchyKeepsWorldValues) {
    GameObject* p = GameObject::Create("p");
    p->transform()->localPosition = {10, 0, 0};
    // A turn of 90 degrees about y carries forward (0, 0, 1) to (1, 0, 0), so the parent's z axis
    // points along world x.
    p->transform()->localRotation = Quaternion::Euler(0, 90, 0);
    GameObject* c = GameObject::Create("c");
    c->transform()->setPosition({10, 0, 5});
    // With true the world pose is kept and the local one is worked out anew. The child is (0, 0,
    // 5) away from the parent in world space, and undoing the parent's turn gives the local
    // position (-5, 0, 0).
    c->transform()->SetParent(p->transform(), true);
    EXPECT_EQ(c->transform()->position(), Vector3(10, 0, 5));
    EXPECT_EQ(c->transform()->localPosition, Vector3(-5, 0, 0));
    // With false the local values are kept instead, so without a parent the same (-5, 0, 0)
    // becomes the world position.
    c->transform()->SetParent(nullptr, false);
    EXPECT_EQ(c->transform()->position(), Vector3(-5, 0, 0));
    EXPECT_EQ(p->transform()->forward(), Vector3(1, 0, 0));
}

// Start keeps creation order whenever a behaviour becomes ready: one created by a Start runs in the
// same pass, one created earlier and woken by a later one's Start waits for the next pass (the
// second of the frame, after the async results). Callbacks inherited from a base class count.
TEST_F(EngineTest, StartFollowsCreationOrderWhenBehavioursAreWokenLate) {
    // Inherits the constructors, so AddComponent can still pass an id, and calls the base Start
    // first so that its own line stands before whatever onStart causes.
    struct Hook : Recorder {
        using Recorder::Recorder;
        std::function<void()> onStart;
        void Start() override {
            Recorder::Start();
            if (onStart) onStart();
        }
    };
    // Overrides one callback and logs nothing for the others, which shows that its OnGUI keeps its
    // place between c and d, in creation order.
    struct OnlyGUI : Behaviour {
        void OnGUI() override { g_log.push_back("gui.OnGUI"); }
    };
    // Overrides nothing itself, so the d lines appear only if callbacks inherited from Recorder
    // are found.
    struct InheritsUpdate : Recorder {
        using Recorder::Recorder;
    };
    GameObject* sleeper = GameObject::Create("a");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("b")->AddComponent<Hook>("b");
    auto* c = GameObject::Create("c")->AddComponent<Hook>("c");
    GameObject::Create("gui")->AddComponent<OnlyGUI>();
    // The sleeper was created before b, so the running Start pass has already gone by its place.
    // It wakes inside b.Start, but a.Start comes after d.Start.
    b->onStart = [&] { sleeper->SetActive(true); };
    c->onStart = [] { GameObject::Create("d")->AddComponent<InheritsUpdate>("d"); };
    g_log.clear();
    tick();
    const std::vector<std::string> expected = {
        "b.Start",      "a.Awake",      "a.OnEnable", "c.Start",  "d.Awake",  "d.OnEnable",   "d.Start",
        "a.Start",      "a.Update",     "b.Update",   "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
        "c.LateUpdate", "d.LateUpdate", "a.OnGUI",    "b.OnGUI",  "c.OnGUI",  "gui.OnGUI",    "d.OnGUI"};
    EXPECT_EQ(g_log, expected);
}

// A behaviour that destroys another at once in the middle of a step leaves every other one its call.
TEST_F(EngineTest, DestroyingAtOnceInAStepLeavesTheOthersTheirCall) {
    // Removes another object from inside the Update pass, while the engine is still going through
    // its behaviours.
    struct Killer : Recorder {
        using Recorder::Recorder;
        GameObject* victim = nullptr;
        void Update() override {
            Recorder::Update();
            if (victim) ObjectOps::DestroyImmediate(victim);
            // Update runs again in later frames, when the pointer would refer to an object that is
            // gone.
            victim = nullptr;
        }
    };
    auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
    auto* k = GameObject::Create("k")->AddComponent<Killer>("k");
    GameObject::Create("c")->AddComponent<Recorder>("c");
    auto* d = GameObject::Create("d")->AddComponent<Recorder>("d");
    tick();
    k->victim = a->gameObject();
    g_log.clear();
    tick();
    // Four FixedUpdates and two Updates make six entries. Places 6 and 7 belong to the OnDisable
    // and OnDestroy of a, logged from within k.Update, so the next check starts at 8: c must not
    // be skipped when the list loses an entry before it.
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 6),
              (std::vector<std::string>{"a.FixedUpdate", "k.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",
                                        "a.Update", "k.Update"}));
    EXPECT_EQ(std::vector<std::string>(g_log.begin() + 8, g_log.begin() + 10),
              (std::vector<std::string>{"c.Update", "d.Update"}));
    // And one destroyed later in the list gets none.
    k->victim = d->gameObject();
    g_log.clear();
    tick();
    const std::vector<std::string> later = {"k.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "k.Update",
                                            "d.OnDisable",   "d.OnDestroy",   "c.Update",      "k.LateUpdate",
                                            "c.LateUpdate",  "k.OnGUI",       "c.OnGUI"};
    // d was destroyed before the pass reached it, so it has a FixedUpdate in this frame but no
    // Update.
    EXPECT_EQ(g_log, later);
}

// activeInHierarchy is remembered between changes; every kind of change shows at once.
TEST_F(EngineTest, ActiveInHierarchyFollowsEveryChange) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // The steps build on each other: every one starts from the state the previous one left. After
    // "mid off", for example, mid stays off, and leaf is active again only because it moves out to
    // root.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool leafActive;
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, true},
        {"root off", [&] { root->SetActive(false); }, false},
        {"root on", [&] { root->SetActive(true); }, true},
        {"mid off", [&] { mid->SetActive(false); }, false},
        {"leaf moved to the root", [&] { leaf->transform()->SetParent(root->transform()); }, true},
        {"leaf under an inactive one", [&] { leaf->transform()->SetParent(off->transform()); }, false},
        {"that one on", [&] { off->SetActive(true); }, true},
        {"leaf off", [&] { leaf->SetActive(false); }, false},
        {"leaf on, alone",
         [&] {
             // Switching leaf on and its parent off would still leave it inactive; moving it out
             // of the parent in the same step is what makes it active.
             leaf->SetActive(true);
             off->SetActive(false);
             leaf->transform()->SetParent(nullptr);
         },
         true},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(leaf->activeInHierarchy(), s.leafActive) << s.what;
    }
    // A destroyed parent lets its child go when the child is taken out first.
    leaf->transform()->SetParent(off->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    ObjectOps::DestroyImmediate(off);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
}

// A pose version changes exactly when a value of the transform, or of a parent, or the parent itself
// changes; inside a PoseScope the answers are remembered.
TEST_F(EngineTest, PoseVersionsChangeExactlyWithThePose) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* other = GameObject::Create("other")->transform();
    // A pose version covers the transform's own local values, a world version also those above it.
    // Moving root therefore changes only the second for leaf, while moving leaf changes both.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool leafPoseChanges, leafWorldChanges;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, false, false},
        {"root moved", [&] { root->localPosition.x += 1; }, false, true},
        {"mid turned", [&] { mid->localRotation = Quaternion::Euler(0, 10, 0); }, false, true},
        {"root scaled",
         [&] {
             root->localScale = {2, 2, 2};
         },
         false, true},
        {"leaf moved",
         [&] {
             leaf->localPosition = {0, 1, 0};
         },
         true, true},
        {"moved back and forth",
         [&] {
             // Versions follow values, not writes: x ends where it began and nobody reads a
             // version in between, so neither number changes.
             root->localPosition.x += 1;
             root->localPosition.x -= 1;
         },
         false, false},
        {"leaf re-parented", [&] { leaf->SetParent(other, false); }, false, true},
        {"set to the same value", [&] { other->localPosition = other->localPosition; }, false, false},
    };
    for (const Step& s : steps) {
        // Both numbers are read just before the change, because only equality with the earlier
        // value matters, not how far a version moves.
        const uint64_t pose = leaf->poseVersion(), world = leaf->worldVersion();
        s.change();
        EXPECT_EQ(leaf->poseVersion() != pose, s.leafPoseChanges) << s.what;
        EXPECT_EQ(leaf->worldVersion() != world, s.leafWorldChanges) << s.what;
    }
    EXPECT_NE(root->worldVersion(), mid->worldVersion());
    {
        // Needs a name: an unnamed temporary would end with its own statement, and the scope with
        // it.
        const PoseScope reading;
        // This first read is the answer the scope remembers and repeats below.
        const uint64_t world = leaf->worldVersion();
        other->localPosition.x += 5;  // not allowed inside a scope: the old answer stands
        EXPECT_EQ(leaf->worldVersion(), world);
    }
    // Read again after the scope has ended, so it already takes in the move made inside it. The
    // comparison below then tests the next move alone.
    const uint64_t world = leaf->worldVersion();
    EXPECT_NE(leaf->worldVersion(), 0u);
    other->localPosition.x += 5;
    EXPECT_NE(leaf->worldVersion(), world) << "outside a scope every change shows";
}

}  // namespace
