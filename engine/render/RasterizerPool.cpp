/*
 * Shares numbered pieces of a job between the calling thread and long-lived workers. run()
 * publishes a Batch under the mutex, raises the generation so that sleeping workers notice it, and
 * then takes pieces itself through work(). Two atomic counters drive a batch: one hands out piece
 * numbers, the other tells run() when the last piece is finished.
 */
#include "engine/render/RasterizerPool.h"

#include <algorithm>

RasterizerPool::RasterizerPool(int threads) {
    // hardware_concurrency() may return 0 when the count is unknown, and the clamp then gives 1:
    // no workers, so run() loops on the caller.
    if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

RasterizerPool::~RasterizerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

RasterizerPool& RasterizerPool::shared() {
    // Never destroyed: the threads must not be joined during static teardown.
    static auto* pool = new RasterizerPool();
    return *pool;
}

void RasterizerPool::work(Batch& b) {
    for (;;) {
        int i = b.next.fetch_add(1);
        if (i >= b.count) return;
        (*b.job)(i);
        if (b.finished.fetch_add(1) + 1 == b.count) {
            // Taking the mutex stops this notify from falling between the caller's test of
            // finished and its sleep, where it would be lost.
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_all();
        }
    }
}

void RasterizerPool::run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    auto batch = std::make_shared<Batch>();
    batch->job = &job;
    batch->count = count;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch_ = batch;
        ++generation_;
    }
    wake_.notify_all();
    work(*batch);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return batch->finished.load() == count; });
    batch_.reset();
}

void RasterizerPool::workerLoop() {
    unsigned seen = 0;
    for (;;) {
        std::shared_ptr<Batch> b;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            b = batch_;
        }
        // A thread that wakes late finds its batch taken (or gone) and goes back to sleep.
        if (b) work(*b);
    }
}
