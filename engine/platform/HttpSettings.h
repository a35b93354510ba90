#pragma once
// Network settings of the HTTP client; read when a request is made. 0 means no limit.
#include <cstddef>

struct HttpSettings {
    double connectTimeoutSeconds = 15;
    double timeoutSeconds = 120;  // whole request, from its start to the last byte
    int maxConnectionsPerHost = 16;
    // The largest reply body of a request that names no limit of its own; never 0, since a reply is held
    // in memory whole.
    size_t maxReplyBytes = 64u << 20;
};
