#pragma once
// What a transport is asked to send.
#include <string>

#include "engine/platform/Url.h"

struct HttpRequestData {
    std::string method;  // "GET" or "POST"
    std::string url;
    HttpForm fields;   // the form of a POST, in order
    std::string body;  // the form, encoded (application/x-www-form-urlencoded)
    double connectTimeoutSeconds = 0;
    double timeoutSeconds = 0;
    int maxConnectionsPerHost = 0;
    size_t maxReplyBytes = 0;  // a longer body ends the transfer as a failure
};
