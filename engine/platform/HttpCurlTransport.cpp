/*
 * Carries out HTTP transfers on a worker thread that owns the libcurl handles. start() queues a
 * Transfer under the mutex and wakes the worker; run() takes the queue, configures a handle for
 * each entry, and drives them together until libcurl reports them finished. While a transfer runs,
 * its callbacks gather the body and count bytes, and outcome() then turns that state into the
 * HttpResponse passed to the completion. The mutex guards just the queue and the quit flag; active
 * transfers belong to the worker alone.
 */
#include "engine/platform/HttpCurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/platform/Http.h"

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds up so that a tiny positive timeout does not become 0, which libcurl reads as "not set":
// 0.0004 s gives 1 ms. Zero, negative and NaN inputs give 0, and the 1e9 cap keeps the result
// within a 32-bit long.
long millis(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 1e9));
}

}  // namespace

struct HttpCurlTransport::Transfer {
    HttpRequestData request;
    Completion complete;
    CURL* easy = nullptr;
    std::string body;
    size_t bytes = 0;
    size_t headerBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Headers of a sane reply are far below this; an endless stream of them is cut off like a body.
    static constexpr size_t kMaxHeaderBytes = 1u << 20;

    // Returning a count other than the one offered makes libcurl abort with a write error, so
    // tooLarge records the real cause for outcome(). With a limit of 1000 and 900 bytes held, a
    // chunk of 200 is counted in bytes but not appended.
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        t->bytes += n;
        if (t->request.maxReplyBytes > 0 && t->body.size() + n > t->request.maxReplyBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer
        }
        t->body.append(data, n);
        return n;
    }
    static size_t onHeader(char* /*data*/, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        t->bytes += size * count;
        t->headerBytes += size * count;
        if (t->headerBytes > kMaxHeaderBytes) {
            t->tooLarge = true;
            return 0;
        }
        return size * count;
    }

    bool setUp() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this, libcurl may use signals to time out name lookups, which is unsafe in a
        // program with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(request.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(request.timeoutSeconds));
        // A declared length over the limit is refused before the body comes.
        if (request.maxReplyBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        // libcurl keeps this raw pointer, so the Transfer must stay at one address; moving its
        // unique_ptr between containers does not move the object.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            // libcurl does not copy the body; it reads from request.body, which must stay
            // unchanged until the transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        }
        return true;
    }

    // Call it before the easy handle is cleaned up, since the status is read from that handle.
    HttpResponse outcome(CURLcode code) {
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        r.bytesReceived = bytes;
        // Tested before the general failure below, because an abort from a callback arrives as a
        // plain write error. A refusal based on the declared length sets no flag and is known by
        // its code.
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = tooLarge && headerBytes > kMaxHeaderBytes ? std::string("reply headers too large")
                                                                : Http::TooLargeError(request.maxReplyBytes);
            return r;
        }
        if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
            if (errorBuffer[0] && r.error != errorBuffer) r.error += std::string(": ") + errorBuffer;
            // A reply cut short is no reply: its partial text must not pass for the real one.
            return r;
        }
        r.text = std::move(body);
        // The text is kept for a non-2xx reply: a 404 page is readable beside the error "HTTP
        // 404".
        if (r.status < 200 || r.status >= 300) r.error = "HTTP " + std::to_string(r.status);
        return r;
    }
};

HttpCurlTransport::HttpCurlTransport() {
    globalInit();
    multi_ = curl_multi_init();
    // Started last, since run() reads multi_ as soon as it begins.
    thread_ = std::thread([this] { run(); });
}

HttpCurlTransport::~HttpCurlTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The worker must have released its easy handles before the multi handle is destroyed.
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpCurlTransport::start(const HttpRequestData& request, Completion complete) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->complete = std::move(complete);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(t));
    }
    // Comes after the push; a wakeup sent earlier could find an empty queue and leave the request
    // waiting for the next poll to end.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpCurlTransport::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    long hostLimit = -1;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> added;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (quit_) break;
            // Taking the whole queue at once lets setup and completions run without the lock, so a
            // completion may itself call start().
            added.swap(incoming_);
        }
        for (auto& t : added) {
            if (t->request.maxConnectionsPerHost != hostLimit) {
                hostLimit = t->request.maxConnectionsPerHost;
                // The limit belongs to the multi handle, not to one request, so the latest
                // differing value applies to all transfers. 0 means unlimited, and negative values
                // are raised to it.
                curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, std::max(0L, hostLimit));
            }
            if (!t->setUp()) {
                HttpResponse r;
                r.error = "could not start the request";
                t->complete(std::move(r));
                continue;
            }
            CURL* easy = t->easy;
            if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                HttpResponse r;
                r.error = "could not start the request";
                t->complete(std::move(r));
                curl_easy_cleanup(easy);
                continue;
            }
            active.emplace(easy, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out first, because msg is no longer valid once the handle is removed.
            const CURLcode code = msg->data.result;
            auto it = active.find(easy);
            curl_multi_remove_handle(multi, easy);
            if (it != active.end()) {
                std::unique_ptr<Transfer> t = std::move(it->second);
                active.erase(it);
                HttpResponse r = t->outcome(code);
                curl_easy_cleanup(easy);
                t->easy = nullptr;
                t->complete(std::move(r));
            } else {
                curl_easy_cleanup(easy);
            }
        }
        // Sleeps until a socket is ready, a libcurl timer is due, a wakeup arrives or one second
        // passes. A wakeup sent just before this call still ends it at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: transfers still under way are dropped without completing.
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}
