#pragma once
// Network settings of the HTTP client; read when a request is made. 0 means no limit.
struct HttpSettings {
    double connectTimeoutSeconds = 15;
    double timeoutSeconds = 120;  // whole request, from its start to the last byte
    int maxConnectionsPerHost = 16;
};
