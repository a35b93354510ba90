#pragma once
// A small thread pool for pure work (parsing). The work gets only what it captures and returns a
// value; the value is handed to `done` on the main thread at step 3 of a frame, in completion order.
// No scene object may be touched by the work. An engine reset drops results not yet delivered.
// Call it from the main thread.
//
//   WorkerPool::runOnWorker([text = std::move(text)]() mutable { return JsonDocument::Parse(std::move(text));
//   },
//                           [ref = ObjectRef<Tile>(tile)](std::shared_ptr<const JsonDocument> doc) { ... });
//
// Inline mode (tests): the work runs at once inside runOnWorker, on the calling thread, and its result
// is queued for the main thread like any other; so it is delivered at the next step 3 (or in the
// running one, when runOnWorker is called from a delivery).
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class WorkerPool {
  public:
    template <class Work, class Done>
    static void runOnWorker(Work work, Done done) {
        using R = std::invoke_result_t<Work&>;
        auto w = std::make_shared<Work>(std::move(work));
        auto d = std::make_shared<Done>(std::move(done));
        if constexpr (std::is_void_v<R>) {
            submit([w] { (*w)(); }, [d] { (*d)(); });
        } else {
            auto result = std::make_shared<std::optional<R>>();
            submit([w, result] { result->emplace((*w)()); }, [d, result] { (*d)(std::move(**result)); });
        }
    }

    // Tests: run work inline (see above) instead of on the pool's threads.
    static void setInline(bool inlineMode);
    static bool isInline();
    // Worker threads of the pool (started on first use).
    static int threadCount();

  private:
    // `work` runs off the main thread; when it returns, `deliver` is queued for the main thread.
    // Work that throws delivers nothing; the failure is logged on the main thread.
    static void submit(std::function<void()> work, std::function<void()> deliver);
};
