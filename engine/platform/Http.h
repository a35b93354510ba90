#pragma once
// The HTTP client: GET and form POST with text replies. Requests run off the main thread; their
// outcome arrives on the main thread at step 3 of a frame, in completion order (callbacks run there
// too; a callback that touches scene objects holds ObjectRefs to them). Several requests may be
// under way at once; none cancels another. Only a 2xx reply counts as success. Redirects are not
// followed; https certificates are verified. Every reply has a size limit: the request's own, else the
// settings' maxReplyBytes; a longer reply is a failure and is never held whole. Call it from the main
// thread.
//
//   HttpRequest r = Http::PostForm(url, {{"game", "korua"}, {"uniqueID", id}});
//   co_await r;
//   Http::Get(url, [ref = ObjectRef<Tile>(tile)](const HttpResponse& res) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpSettings.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/Url.h"

class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    // maxReplyBytes 0: the settings' limit.
    static HttpRequest Get(const std::string& url, Callback onDone = nullptr, size_t maxReplyBytes = 0);
    // The fields are sent form-urlencoded in the given order.
    static HttpRequest PostForm(const std::string& url, const HttpForm& fields, Callback onDone = nullptr,
                                size_t maxReplyBytes = 0);
    // The text of the failure of a reply over its limit.
    static std::string TooLargeError(size_t maxReplyBytes);

    // Read at the moment a request is made.
    static HttpSettings& settings();

    // Replaces the transport (tests script replies); nullptr goes back to the network.
    static void setTransport(std::shared_ptr<HttpTransport> transport);

    // Bytes received by every request completed since the start of the run (or the last reset).
    // Requests sent whose replies have not been delivered yet.
    static int requestsInFlight();
    static uint64_t totalBytesReceived();
    static void resetTotalBytesReceived();
};
