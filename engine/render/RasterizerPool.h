#pragma once
// A few long-lived threads that share out the pieces of one drawing step (vertex batches, screen
// bands). run() returns when every piece is done; pieces are taken in order but finish in any order,
// so each piece writes only its own output.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RasterizerPool {
  public:
    // threads <= 0: one per hardware thread (at most 16). The calling thread always helps.
    explicit RasterizerPool(int threads = 0);
    ~RasterizerPool();
    RasterizerPool(const RasterizerPool&) = delete;
    RasterizerPool& operator=(const RasterizerPool&) = delete;

    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls job(i) for every i in 0..count-1, spread over the threads.
    void run(int count, const std::function<void(int)>& job);

    // The pool the renderer uses.
    static RasterizerPool& shared();

  private:
    void workerLoop();
    void drain();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    unsigned generation_ = 0;
    bool stop_ = false;
};
