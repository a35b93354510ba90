#pragma once
// An HTTP transport for tests: replies come from a script and arrive on the simulated clock.
//
//   auto net = std::make_shared<ScriptedTransport>();
//   Http::setTransport(net);
//   net->onUrl("http://a/check.php?", ScriptedTransport::Ok("24|x|y|news|0|0", 4.0));  // after 4 s
//   net->onHost("b", ScriptedTransport::Failure("Could not resolve host"));
//   net->onUrl(tileUrl, ScriptedTransport::Never());
//
// A reply scripted with a delay of d seconds for a request sent at time t is handed over at step 1 of
// the first frame whose time reaches t + d, so it is delivered at step 3 of that frame; a request never
// gets its reply in the frame it was sent in. A script is looked up by the whole address, then by the
// address without its query, then by host; a request with no script fails at once with
// "no script for <address>". A sequence gives successive requests successive replies, the last one
// repeating.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/HttpTransport.h"

class ScriptedTransport : public HttpTransport {
  public:
    struct Reply {
        int status = 200;
        std::string text;
        std::string error;   // a transport failure (no status) when not empty
        double delay = 0;    // seconds of game time after the request
        bool never = false;  // the request never completes
    };
    static Reply Ok(std::string text, double delay = 0);
    static Reply Status(int status, std::string text, double delay = 0);
    static Reply Failure(std::string error, double delay = 0);
    static Reply Never();

    struct Logged {
        double time = 0;
        int frame = 0;
        std::string method;
        std::string url;
        std::string body;
        HttpForm fields;
    };

    void onUrl(const std::string& url, Reply reply) { byUrl_[url] = {std::move(reply)}; }
    void onUrl(const std::string& url, std::vector<Reply> sequence) { byUrl_[url] = std::move(sequence); }
    void onHost(const std::string& host, Reply reply) { byHost_[host] = {std::move(reply)}; }
    void clearScripts();

    // Every request seen, in sending order.
    const std::vector<Logged>& requests() const { return log_; }
    size_t countFor(const std::string& url) const;
    // Requests that have not had their reply handed over yet (including those that never will).
    size_t inFlight() const { return pending_.size(); }

    void start(const HttpRequestData& request, Completion complete) override;
    void poll() override;
    void reset() override { pending_.clear(); }

  private:
    struct Pending {
        double due = 0;
        size_t seq = 0;
        bool never = false;
        HttpResponse response;
        Completion complete;
    };
    const Reply* find(const std::string& url);

    std::unordered_map<std::string, std::vector<Reply>> byUrl_;
    std::unordered_map<std::string, std::vector<Reply>> byHost_;
    std::unordered_map<std::string, size_t> used_;  // replies taken per script key
    std::vector<Logged> log_;
    std::vector<Pending> pending_;
    size_t seq_ = 0;
};
