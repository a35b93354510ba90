#pragma once
// A few long-lived threads that share out the pieces of one drawing step (vertex batches, screen
// bands). run() returns when every piece is done; pieces are taken in order but finish in any order,
// so each piece writes only its own output. The calling thread works too, and run() never waits for
// a thread that has not taken a piece, so a busy machine slows a frame down but does not stall it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class RasterizerPool {
  public:
    // threads <= 0: one per hardware thread (at most 16), the calling thread included.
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
    struct Batch {
        const std::function<void(int)>* job = nullptr;
        int count = 0;
        std::atomic<int> next{0};
        std::atomic<int> finished{0};
    };
    void workerLoop();
    void work(Batch& b);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::shared_ptr<Batch> batch_;
    unsigned generation_ = 0;
    bool stop_ = false;
};
