/*
 * A mutex-guarded queue of callables: post() appends from the calling thread, and drain() pops and
 * runs them one by one on its own.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>

namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
}  // namespace

namespace MainThread {
void post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(fn));
}
int drain() {
    int n = 0;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (g_queue.empty()) break;
            fn = std::move(g_queue.front());
            g_queue.pop_front();
        }
        // Runs with the lock released, so fn may itself call post() without deadlocking.
        fn();
        ++n;
    }
    return n;
}
size_t pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}
}  // namespace MainThread
