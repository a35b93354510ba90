#pragma once
// Routines: C++20 coroutines that stop and resume later.
//
//   Routine Brain::findGround() {
//       while (!found) co_await WaitForSeconds(0.2f);
//   }
//   StartCoroutine(findGround());
//
// A routine runs synchronously up to its first co_await when it is started. It belongs to the object
// of the component it was started on (which may be another component's object than the one whose
// method it is) and ends without resuming when that object is destroyed or deactivated, or when
// StopCoroutine/StopAllCoroutines is called on that component. Waits resume at step 6 of a frame, never
// in the frame in which they were set:
//   WaitForSeconds(s)  the first frame whose time has reached the time of the wait plus s;
//   NextFrame()        the next frame;
//   WaitUntil(pred)    the first later frame in which pred() is true (tested once per frame);
//   a Coroutine        the first frame after that routine has ended.
#include <coroutine>
#include <functional>
#include <memory>

class Behaviour;
struct RoutineState;

struct Wait {
    enum class Kind { NextFrame, Seconds, Until, Routine };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> pred;
    std::shared_ptr<RoutineState> other;
};

struct WaitForSeconds : Wait {
    explicit WaitForSeconds(double s) {
        kind = Kind::Seconds;
        seconds = s;
    }
};
struct NextFrame : Wait {
    NextFrame() { kind = Kind::NextFrame; }
};
struct WaitUntil : Wait {
    explicit WaitUntil(std::function<bool()> p) {
        kind = Kind::Until;
        pred = std::move(p);
    }
};

class Routine {
public:
    struct promise_type {
        Wait pending;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        auto await_transform(Wait w) {
            struct Awaiter {
                promise_type* p;
                Wait w;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) { p->pending = std::move(w); }
                void await_resume() const noexcept {}
            };
            return Awaiter{this, std::move(w)};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_;
};

// A started routine: what StartCoroutine returns. Awaiting it waits for its end; it can be stopped.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    operator Wait() const {
        Wait w;
        w.kind = Wait::Kind::Routine;
        w.other = state_;
        return w;
    }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};
