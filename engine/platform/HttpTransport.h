#pragma once
// Moves requests over the wire (libcurl) or through a script (tests). Called on the main thread;
// a completion may be called on any thread, exactly once per request.
#include <functional>

#include "engine/platform/HttpRequestData.h"
#include "engine/platform/HttpResponse.h"

class HttpTransport {
  public:
    using Completion = std::function<void(HttpResponse)>;
    virtual ~HttpTransport() = default;
    virtual void start(const HttpRequestData& request, Completion complete) = 0;
    // Runs on the main thread at step 1 of every frame, after the clock has moved.
    virtual void poll() {}
    // The engine was reset: requests under way may be forgotten.
    virtual void reset() {}
};
