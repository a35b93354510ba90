/*
 * Checks when delayed calls, routines and messages run, measured on the engine's simulated clock,
 * and what the random source returns. A Clocked component records call times in hits and routine
 * or message steps in events, and the fixture's run() moves the clock by a fixed step per frame.
 * The first frame is at time 0, so frame n is at (n - 1) times the step. The random test needs no
 * engine and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

class Clocked : public Behaviour {
public:
    std::function<void(Clocked*)> onStart;
    void Start() override {
        if (onStart) onStart(this);
    }
    std::vector<float> hits;
    std::vector<std::string> events;
    int value = 0;
    // Stores the frame's time, not the moment the call was due, so two calls made up in one frame
    // record the same value.
    void ping() { hits.push_back(Time::time); }
    void setValue(int v) { value = v; }
    void setHalf(float f) { events.push_back("half " + std::to_string(f)); }
    // Sends a message from inside a message, to check that the inner one is finished before the
    // outer SendMessage returns.
    void chain() {
        events.push_back("chain");
        SendMessage("setValue", 7);
    }
    Routine timed(float s) {
        events.push_back("begin@" + std::to_string(Time::frameCount));
        co_await WaitForSeconds(s);
        events.push_back("after@" + std::to_string(Time::time));
    }
    // Never ends by itself; it stops when its owner is destroyed or stops its routines. Nothing is
    // logged before the first wait.
    Routine forever() {
        for (;;) {
            co_await NextFrame();
            events.push_back("frame");
        }
    }
    // The inner routine runs this component's timed() but belongs to other, while the outer one
    // belongs to whoever started it.
    Routine outer(Behaviour* other) {
        Coroutine inner = other->StartCoroutine(timed(0.1f));
        co_await inner;
        events.push_back("outer-done@" + std::to_string(Time::time));
    }
    FENWISP_MESSAGES();
};
const MessageTable* Clocked::messageTable() const {
    static const MessageTable table{
        {"ping", &Clocked::ping}, {"setValue", &Clocked::setValue}, {"setHalf", &Clocked::setHalf}, {"chain", &Clocked::chain}};
    return &table;
}

// SetUp replaces c along with the engine, so a pointer kept from before a reset is no longer
// valid.
class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        c = GameObject::Create("c")->AddComponent<Clocked>();
    }
    void run(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(dt);
    }
    Clocked* c = nullptr;
};

TEST_F(SchedulingTest, InvokeRepeatingCadence) {
    struct Case {
        float first, period;
        double dt;
        int frames;
        std::vector<float> expected;
    };
    std::vector<Case> cases = {
        {0.0f, 0.1f, 0.02, 16, {0.0f, 0.1f, 0.2f, 0.3f}},        // first 0 runs in the current frame
        {3.0f, 3.0f, 0.1, 92, {3.0f, 6.0f, 9.0f}},               // "every 3 s, first after 3 s"
        {1.0f, 0.04f, 0.02, 56, {1.0f, 1.04f, 1.08f}},           // turning cadence
        {0.0f, 0.04f, 0.1, 3, {0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f}},  // behind: catches up within a frame
    };
    for (auto& cs : cases) {
        // Called again for every case, so each starts at time 0 with a new component and no calls
        // left over.
        SetUp();
        c->onStart = [&](Clocked* self) { self->InvokeRepeating("ping", cs.first, cs.period); };
        run(cs.frames, cs.dt);  // Start runs in the first frame, at time 0
        // More hits than listed are allowed, fewer are not; the assertion also keeps the loop
        // below inside the vector.
        ASSERT_GE(c->hits.size(), cs.expected.size()) << "first " << cs.first;
        for (size_t i = 0; i < cs.expected.size(); ++i) EXPECT_NEAR(c->hits[i], cs.expected[i], 1e-4) << i;
    }
}

TEST_F(SchedulingTest, CancelAndIsInvoking) {
    c->InvokeRepeating("ping", 0.1f, 0.1f);
    c->Invoke("setValue", 0.5f);
    EXPECT_TRUE(c->IsInvoking("ping"));
    // Six frames reach 0.10 s, just enough for one ping. The setValue call due at 0.5 s is still
    // waiting, so IsInvoking() without a name stays true after the cancel.
    run(6);
    c->CancelInvoke("ping");
    EXPECT_FALSE(c->IsInvoking("ping"));
    EXPECT_TRUE(c->IsInvoking());
    run(50);
    EXPECT_EQ(c->hits.size(), 1u);
    EXPECT_FALSE(c->IsInvoking());
    c->Invoke("noSuchMethod", 0);
    EXPECT_TRUE(Debug::CapturedContains("noSuchMethod"));
}

TEST_F(SchedulingTest, RoutineWaitsOnTheSimulatedClock) {
    run(1);
    c->StartCoroutine(c->timed(3.0f));
    EXPECT_EQ(c->events, (std::vector<std::string>{"begin@1"})) << "the first segment runs synchronously";
    run(149);  // frames 2..150 reach 2.98 s
    EXPECT_EQ(c->events.size(), 1u);
    run(1);  // 3.00 s
    ASSERT_EQ(c->events.size(), 2u);
    // Compared as text with six decimals, so the clock must show 3.000000 after 150 steps of 0.02
    // s.
    EXPECT_EQ(c->events[1], "after@" + std::to_string(3.0f));
}

TEST_F(SchedulingTest, RoutineOwnedByAnotherObjectEndsWithIt) {
    auto* other = GameObject::Create("other")->AddComponent<Clocked>();
    run(1);
    // Destroying other ends the routine although c, whose method it runs, lives on: the owner
    // counts, not the object the code belongs to.
    other->StartCoroutine(c->forever());  // c's method, other's routine
    run(3);
    EXPECT_EQ(c->events.size(), 3u);
    Destroy(other->gameObject());
    run(3);
    EXPECT_EQ(c->events.size(), 3u) << "a routine of an object being destroyed never resumes";
    c->StartCoroutine(c->forever());
    run(2);
    c->StopAllCoroutines();
    run(2);
    // Three from the first routine and two from the second, with none after StopAllCoroutines.
    EXPECT_EQ(c->events.size(), 5u);
}

TEST_F(SchedulingTest, AwaitingAnotherRoutine) {
    run(1);
    c->StartCoroutine(c->outer(c));
    run(10);
    ASSERT_EQ(c->events.size(), 3u);
    // The inner wait starts at time 0 and ends at 0.10 s in frame 6, so the outer routine goes on
    // in frame 7 at 0.12 s.
    EXPECT_EQ(c->events[2], "outer-done@" + std::to_string(0.12f)) << "resumes the frame after the inner one ended";
}

TEST_F(SchedulingTest, MessagesAreSynchronousReentrantAndConvertIntToFloat) {
    c->gameObject()->SendMessage("chain");
    EXPECT_EQ(c->value, 7);
    // The handler takes a float, and the int 3 reaches it as 3.0.
    c->gameObject()->SendMessage("setHalf", 3);
    EXPECT_EQ(c->events.back(), "half " + std::to_string(3.0f));
    c->gameObject()->SendMessage("nobodyListens", 1);
    EXPECT_TRUE(Debug::CapturedContains("nobodyListens"));
    c->gameObject()->SendMessage("setValue", std::string("text"));
    EXPECT_EQ(c->value, 7) << "an argument that does not fit is refused, not converted";
}

TEST(RandomTest, RangesAndScript) {
    Random::InitState(7);
    bool seenLo = false, seenHi = false;
    // With three possible values, 2000 draws make it practically certain that both ends turn up.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seenLo |= v == 1;
        seenHi |= v == 3;
        int w = Random::Range(5, 2);  // reversed bounds draw from the same set
        ASSERT_GE(w, 2);
        ASSERT_LE(w, 5);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(seenLo && seenHi) << "whole-number ranges include both ends";
    Random::InitState(99);
    int a = Random::Range(0, 1000);
    // The same seed must give the same first draw again.
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), a);
    // Scripted values are used up in order, one per draw, by Range and value() alike: 4, then
    // 0.25, then 17, which the range 0 to 9 cuts to 9.
    Random::ScriptNext({4, 0.25, 17});
    EXPECT_EQ(Random::Range(0, 9), 4);
    EXPECT_FLOAT_EQ(Random::value(), 0.25f);
    EXPECT_EQ(Random::Range(0, 9), 9) << "a scripted value is clamped into the range";
    EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

}  // namespace
