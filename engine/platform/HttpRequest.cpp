#include "engine/platform/HttpRequest.h"

namespace {
const HttpRequest::State& emptyState() {
    static const HttpRequest::State s;
    return s;
}
}  // namespace

const std::string& HttpRequest::method() const {
    return state_ ? state_->method : emptyState().method;
}
const std::string& HttpRequest::url() const {
    return state_ ? state_->url : emptyState().url;
}

const HttpResponse& HttpRequest::response() const {
    return state_ && state_->done ? state_->response : emptyState().response;
}

Wait HttpRequest::wait() const {
    std::shared_ptr<State> s = state_;
    // An empty handle never completes; waiting on it would hang the routine, so it resumes at once.
    if (!s) return NextFrame();
    return WaitUntil([s] { return s->done; });
}
