#pragma once
// Finished work from other threads comes back here as messages to the main thread. post() is
// thread-safe; the engine drains the queue at step 3 of every frame, in completion (posting) order.
#include <functional>

namespace MainThread {
void post(std::function<void()> fn);
// Runs every message posted so far (and those they post) on the calling (main) thread.
// Returns the number run.
int drain();
size_t pending();
}  // namespace MainThread
