#pragma once
// The network transport: libcurl's multi interface driven by one background thread, which runs
// every transfer at once (up to the per-host connection limit) and calls each completion there.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/HttpTransport.h"

class HttpCurlTransport : public HttpTransport {
  public:
    HttpCurlTransport();
    ~HttpCurlTransport() override;
    void start(const HttpRequestData& request, Completion complete) override;

  private:
    struct Transfer;
    void run();

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    bool quit_ = false;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    std::thread thread_;
};
