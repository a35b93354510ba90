/*
 * Sends GET and form POST requests through a replaceable transport and delivers their replies on
 * the main thread. Get and PostForm fill in the request; send adds the limits, counts it as in
 * flight and starts the transport with a finish callback. That callback applies the size limit and
 * posts the rest to the main thread, where counters, state and the caller's callback are handled.
 * A generation number ties each reply to the moment of sending, so replies from before a reset or
 * transport change are dropped.
 */
#include "engine/platform/Http.h"

#include <atomic>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"
#include "engine/platform/HttpCurlTransport.h"

namespace {

struct Client {
    std::mutex mutex;  // guards the transport pointer only; everything else is main-thread state
    std::shared_ptr<HttpTransport> transport;
    HttpSettings settings;
    uint64_t generation = 0;  // bumped by an engine reset: replies to older requests are dropped
    uint64_t totalBytes = 0;
    int inFlight = 0;  // requests sent and not yet delivered
};

Client& client() {
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static Client c;
    return c;
}

// Returns a shared pointer so that the transport outlives a swap while it is in use outside the
// lock. With create false, polling and resetting do not bring up a network transport that no
// request has needed.
std::shared_ptr<HttpTransport> currentTransport(bool create) {
    Client& c = client();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.transport && create) c.transport = std::make_shared<HttpCurlTransport>();
    return c.transport;
}

// Lets a scripted transport act on the simulated clock and forgets requests when the engine resets.
class HttpPump : public EngineModule {
  public:
    void sampleInput() override {
        if (auto t = currentTransport(false)) t->poll();
    }
    void reset() override {
        // Raised before the transport is reset, so a reply it hands over during its reset already
        // counts as old.
        ++client().generation;
        client().totalBytes = 0;
        client().inFlight = 0;
        if (auto t = currentTransport(false)) t->reset();
    }
};

// Registers the pump during static initialisation, ahead of the first request.
const bool g_pumpInstalled = [] {
    Engine::instance().addModule(std::make_unique<HttpPump>());
    return true;
}();

HttpRequest send(HttpRequestData data, Http::Callback onDone) {
    (void)g_pumpInstalled;
    Client& c = client();
    data.connectTimeoutSeconds = c.settings.connectTimeoutSeconds;
    data.timeoutSeconds = c.settings.timeoutSeconds;
    data.maxConnectionsPerHost = c.settings.maxConnectionsPerHost;
    // Zero means unset: the request's own limit comes first, then the settings, then the built-in
    // default, so the limit compared below is the one the transport is given.
    if (data.maxReplyBytes == 0) data.maxReplyBytes = c.settings.maxReplyBytes;
    if (data.maxReplyBytes == 0) data.maxReplyBytes = HttpSettings{}.maxReplyBytes;
    const size_t limit = data.maxReplyBytes;

    auto state = std::make_shared<HttpRequest::State>();
    state->method = data.method;
    state->url = data.url;
    Trace::Event("http", data.method + " " + Url::masked(data.url));

    const uint64_t generation = c.generation;
    ++c.inFlight;
    // Holds the state by shared pointer, so the reply has a place to go even if the caller drops
    // its HttpRequest.
    auto finish = [state, generation, limit, onDone = std::move(onDone)](HttpResponse response) mutable {
        // Every transport is held to the limit, not only the network one.
        if (response.text.size() > limit) {
            response.text = std::string();
            response.error = Http::TooLargeError(limit);
        }
        MainThread::post([state, generation, onDone, response = std::move(response)]() mutable {
            // Returns before the count is lowered, because the reset has already set it to 0; a
            // late reply would otherwise make it -1.
            if (generation != client().generation) return;
            --client().inFlight;
            // Masked before it is stored, so the trace and the callback both get the masked text.
            response.error = Url::masked(response.error);
            client().totalBytes += response.bytesReceived;
            // The response and done are set before onDone runs, so a callback that looks at its
            // request finds it finished.
            state->response = std::move(response);
            state->done = true;
            const HttpResponse& r = state->response;
            Trace::Event("http", std::to_string(r.status) + " " + Url::masked(state->url) + " " +
                                     std::to_string(r.bytesReceived) + (r.ok() ? "" : " error: " + r.error));
            if (onDone) onDone(state->response);
        });
    };
    currentTransport(true)->start(data, std::move(finish));
    return HttpRequest(state);
}

}  // namespace

HttpRequest Http::Get(const std::string& url, Callback onDone, size_t maxReplyBytes) {
    HttpRequestData data;
    data.method = "GET";
    data.url = url;
    data.maxReplyBytes = maxReplyBytes;
    return send(std::move(data), std::move(onDone));
}

HttpRequest Http::PostForm(const std::string& url, const HttpForm& fields, Callback onDone,
                           size_t maxReplyBytes) {
    HttpRequestData data;
    data.method = "POST";
    data.url = url;
    data.fields = fields;
    data.body = Url::encodeForm(fields);
    data.maxReplyBytes = maxReplyBytes;
    return send(std::move(data), std::move(onDone));
}

std::string Http::TooLargeError(size_t maxReplyBytes) {
    return "reply larger than the limit of " + std::to_string(maxReplyBytes) + " bytes";
}

HttpSettings& Http::settings() {
    return client().settings;
}

void Http::setTransport(std::shared_ptr<HttpTransport> transport) {
    Client& c = client();
    // Declared outside the locked block, so if this is the last owner, the old transport is
    // destroyed after the mutex is released.
    std::shared_ptr<HttpTransport> old;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        old = std::move(c.transport);
        c.transport = std::move(transport);
    }
    // Replies still owed by the old transport belong to a world that is being replaced.
    ++c.generation;
    // Dropped replies do not lower the count, so it starts again at 0. The byte total is kept
    // here, unlike in an engine reset.
    c.inFlight = 0;
}

int Http::requestsInFlight() {
    return client().inFlight;
}

uint64_t Http::totalBytesReceived() {
    return client().totalBytes;
}
void Http::resetTotalBytesReceived() {
    client().totalBytes = 0;
}
