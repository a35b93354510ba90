#pragma once
// A request under way or finished. Copies share the same request. The outcome is filled in on the
// main thread at step 3 of the frame in which it arrives; a routine waits for it with
//   HttpRequest req = Http::Get(url);
//   co_await req;             // or co_await req.wait();
//   if (req.ok()) use(req.text());
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/HttpResponse.h"

class HttpRequest {
  public:
    struct State {
        std::string method;
        std::string url;
        bool done = false;
        HttpResponse response;
    };

    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool valid() const { return state_ != nullptr; }
    bool isDone() const { return state_ && state_->done; }
    const std::string& method() const;
    const std::string& url() const;
    // Valid once isDone(); before that they read as "no reply yet" (status 0, empty texts).
    const HttpResponse& response() const;
    int status() const { return response().status; }
    const std::string& text() const { return response().text; }
    const std::string& error() const { return response().error; }
    size_t bytesReceived() const { return response().bytesReceived; }
    bool ok() const { return isDone() && response().ok(); }

    // Resumes the routine in the first frame after the outcome has arrived.
    Wait wait() const;
    operator Wait() const { return wait(); }

  private:
    std::shared_ptr<State> state_;
};
