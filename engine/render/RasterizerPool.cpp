#include "engine/render/RasterizerPool.h"

#include <algorithm>

RasterizerPool::RasterizerPool(int threads) {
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

void RasterizerPool::drain() {
    for (;;) {
        int i = next_.fetch_add(1);
        if (i >= count_) return;
        (*job_)(i);
    }
}

void RasterizerPool::run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = count;
        next_.store(0);
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void RasterizerPool::workerLoop() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        drain();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
}
