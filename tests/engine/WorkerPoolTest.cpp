/*
 * Checks how WorkerPool::runOnWorker hands a result from the work function to its completion
 * callback, which runs on the main thread during Engine::tick. Some tests switch to inline mode,
 * where the work runs inside the call itself, so that exact frames and event order can be
 * compared. The others use real threads and call tickUntil, which keeps running frames until the
 * callbacks have arrived or time is up. The fixture resets the engine around each test and turns
 * inline mode off again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/WorkerPool.h"

namespace {

// Event log in order of occurrence. It needs no lock because the tests that write to it run their
// work inline, on the main thread.
std::vector<std::string> g_events;

class Watcher : public Behaviour {
  public:
    void Update() override { g_events.push_back("update@" + std::to_string(Time::frameCount)); }
};

class WorkerPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        g_events.clear();
    }
    void TearDown() override {
        // The mode is shared by the whole process, so leaving it on would make later tests run
        // their work on the calling thread.
        WorkerPool::setInline(false);
        Engine::reset();
    }
    // Runs frames until `done` holds, waiting for the workers between frames.
    bool tickUntil(const std::function<bool()>& done) {
        // The limit is measured in real time, not game time, so a worker that never finishes fails
        // the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Sleeps only when nothing waits for delivery; a queued result gets its frame at once.
            if (MainThread::pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::instance().tick(0.02);
        }
        return true;
    }
};

TEST_F(WorkerPoolTest, InlineWorkRunsAtOnceAndIsDeliveredAtStepThreeOfTheNextFrame) {
    WorkerPool::setInline(true);
    GameObject::Create("w")->AddComponent<Watcher>();
    Engine::instance().tick(0.1);  // frame 1
    WorkerPool::runOnWorker(
        [] {
            g_events.push_back("work");
            return 41;
        },
        [](int v) {
            g_events.push_back("done " + std::to_string(v + 1) + "@" + std::to_string(Time::frameCount));
        });
    // The work has already run, but its callback has to wait for the next tick.
    EXPECT_EQ(g_events, (std::vector<std::string>{"update@1", "work"}));
    Engine::instance().tick(0.1);
    // The delivery in frame 2 comes before that frame's Update, and 41 + 1 = 42 shows that the
    // work's return value reached the callback.
    EXPECT_EQ(g_events, (std::vector<std::string>{"update@1", "work", "done 42@2", "update@2"}));
}

TEST_F(WorkerPoolTest, InlineWorkStartedFromADeliveryIsDeliveredInTheSameStep) {
    WorkerPool::setInline(true);
    MainThread::post([] {
        WorkerPool::runOnWorker(
            [] { return std::string("parsed"); },
            [](std::string s) { g_events.push_back(s + "@" + std::to_string(Time::frameCount)); });
    });
    Engine::instance().tick(0.1);
    // The posted function runs in frame 1 and queues a new result while deliveries are under way.
    // A queue that put newcomers off until the next frame would give parsed@2.
    EXPECT_EQ(g_events, (std::vector<std::string>{"parsed@1"}));
}

TEST_F(WorkerPoolTest, WorkRunsOffTheMainThreadAndResultsComeBackOnIt) {
    const auto mainThread = std::this_thread::get_id();
    constexpr int kJobs = 12;
    std::vector<int> results;
    int offMain = 0;
    int onMain = 0;
    for (int i = 0; i < kJobs; ++i) {
        WorkerPool::runOnWorker(
            [i, mainThread] {
                auto doc = JsonDocument::Parse("{\"n\":" + std::to_string(i) + "}");
                // The thread is compared inside the work, as the callback could no longer tell
                // where the work ran.
                return std::make_pair(std::this_thread::get_id() != mainThread, doc);
            },
            [&](std::pair<bool, std::shared_ptr<const JsonDocument>> r) {
                offMain += r.first ? 1 : 0;
                onMain += std::this_thread::get_id() == mainThread ? 1 : 0;
                // Callbacks run on the main thread, so the vector and both counters need no lock.
                results.push_back((*r.second)["n"].asInt());
            });
    }
    ASSERT_TRUE(tickUntil([&] { return results.size() == kJobs; }));
    EXPECT_EQ(offMain, kJobs);
    EXPECT_EQ(onMain, kJobs);
    // Jobs may finish in any order, so sorting comes before the comparison with 0 to 11.
    std::sort(results.begin(), results.end());
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(results[i], i);
}

TEST_F(WorkerPoolTest, MoveOnlyResultsAndVoidWork) {
    WorkerPool::setInline(true);
    std::unique_ptr<int> got;
    bool voidDone = false;
    // A unique_ptr cannot be copied, so this compiles only if both the work function and its
    // result are moved all the way through. The lambda is mutable because it moves its own capture
    // out.
    WorkerPool::runOnWorker([p = std::make_unique<int>(7)]() mutable { return std::move(p); },
                            [&](std::unique_ptr<int> p) { got = std::move(p); });
    WorkerPool::runOnWorker([] {}, [&] { voidDone = true; });
    Engine::instance().tick(0.1);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 7);
    EXPECT_TRUE(voidDone);
}

TEST_F(WorkerPoolTest, ResultsOfWorkFinishingAfterAResetAreDropped) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished{false};
    bool delivered = false;
    WorkerPool::runOnWorker(
        [released, &finished] {
            // Holds the work back until after the reset, so its result is sure to belong to the
            // time before it.
            released.wait();
            finished = true;
            return 1;
        },
        [&](int) { delivered = true; });
    Engine::reset();
    release.set_value();
    ASSERT_TRUE(tickUntil([&] { return finished.load() && MainThread::pending() == 0; }));
    // One more frame gives a result that is still queued the chance to run before the check.
    Engine::instance().tick(0.02);
    EXPECT_FALSE(delivered);
    // The pool still works after a reset.
    bool later = false;
    WorkerPool::runOnWorker([] { return 2; }, [&](int) { later = true; });
    ASSERT_TRUE(tickUntil([&] { return later; }));
}

TEST_F(WorkerPoolTest, ThrowingWorkDeliversNothingAndIsLogged) {
    bool delivered = false;
    // The explicit int return type is needed: a lambda that only throws would return void, which
    // does not fit a callback taking an int.
    WorkerPool::runOnWorker([]() -> int { throw std::runtime_error("bad input"); },
                            [&](int) { delivered = true; });
    ASSERT_TRUE(tickUntil([] { return Debug::CapturedContains("bad input"); }));
    EXPECT_FALSE(delivered);
}

}  // namespace
