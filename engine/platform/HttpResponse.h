#pragma once
// The outcome of one HTTP request, as delivered on the main thread.
#include <cstddef>
#include <string>

struct HttpResponse {
    int status = 0;            // the HTTP status code; 0 when no reply arrived
    std::string text;          // the reply body; empty when the transfer failed
    std::string error;         // empty on success; the reason otherwise (a non-2xx status is an error)
    size_t bytesReceived = 0;  // bytes that arrived for this request (headers and body)

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};
