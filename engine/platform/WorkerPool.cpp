/*
 * Runs closures on a few background threads and carries their outcome back to the main thread. A
 * submitted job is stamped with the current generation and queued under a mutex; a worker pops and
 * runs it, then posts a closure that delivers the result or logs the error. An engine reset bumps
 * the generation, so results of older jobs are dropped when their closure runs. The counter needs
 * no lock because it is read and written on the main thread, while workers carry only a copy.
 */
#include "engine/platform/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"

namespace {

struct Job {
    std::function<void()> work;
    std::function<void()> deliver;
    uint64_t generation = 0;
};

// Main-thread state: which reset we are in, and whether work runs inline.
uint64_t g_generation = 0;
bool g_inline = false;

// Exceptions are caught and kept as text, since one that escaped a worker's thread function would
// terminate the program.
void runJob(Job& job) {
    std::string failure;
    try {
        job.work();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    MainThread::post([deliver = std::move(job.deliver), generation = job.generation, failure] {
        // Checked before the failure, so a job from before a reset is not logged either.
        if (generation != g_generation) return;
        if (!failure.empty()) {
            Debug::LogError("Worker job failed: " + failure);
            return;
        }
        deliver();
    });
}

class Pool {
  public:
    Pool() {
        const unsigned hw = std::thread::hardware_concurrency();
        // One core is left for the main thread: 8 cores give 7, clamped to 4; an unknown count (0)
        // gives 1.
        const int n = static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 4u));
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { loop(); });
    }
    // Jobs still queued are dropped, but a job already running is waited for by join.
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void push(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    int size() const { return static_cast<int>(threads_.size()); }

  private:
    void loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
                if (quit_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the mutex released, so other workers can take jobs and push does not wait
            // for the work.
            runJob(job);
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

Pool& pool() {
    // Built on first use, so a program that stays in inline mode and does not ask for threadCount
    // starts no threads.
    static Pool p;
    return p;
}

class WorkerReset : public EngineModule {
  public:
    void reset() override { ++g_generation; }
};

const bool g_resetInstalled = [] {
    Engine::instance().addModule(std::make_unique<WorkerReset>());
    return true;
}();

}  // namespace

void WorkerPool::submit(std::function<void()> work, std::function<void()> deliver) {
    (void)g_resetInstalled;
    Job job{std::move(work), std::move(deliver), g_generation};
    if (g_inline) {
        runJob(job);
        return;
    }
    pool().push(std::move(job));
}

void WorkerPool::setInline(bool inlineMode) {
    g_inline = inlineMode;
}
bool WorkerPool::isInline() {
    return g_inline;
}
int WorkerPool::threadCount() {
    return pool().size();
}
