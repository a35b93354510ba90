/*
 * Stands in for the network by answering requests from scripts on the game clock. Sending a
 * request logs it, picks its scripted reply and queues that with a due time; polling later hands
 * over what has fallen due. Usage counters kept per script key decide which reply of a sequence
 * comes next.
 */
#include "tests/support/ScriptedTransport.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Url.h"

ScriptedTransport::Reply ScriptedTransport::Ok(std::string text, double delay) {
    return Status(200, std::move(text), delay);
}

ScriptedTransport::Reply ScriptedTransport::Status(int status, std::string text, double delay) {
    Reply r;
    r.status = status;
    r.text = std::move(text);
    r.delay = delay;
    return r;
}

ScriptedTransport::Reply ScriptedTransport::Failure(std::string error, double delay) {
    Reply r;
    r.status = 0;
    r.error = std::move(error);
    r.delay = delay;
    return r;
}

ScriptedTransport::Reply ScriptedTransport::Never() {
    Reply r;
    r.never = true;
    return r;
}

void ScriptedTransport::clearScripts() {
    // The counters go too, so a new script under an old key starts at its first reply. The log and
    // pending requests stay.
    byUrl_.clear();
    byHost_.clear();
    used_.clear();
}

size_t ScriptedTransport::countFor(const std::string& url) const {
    return static_cast<size_t>(
        std::count_if(log_.begin(), log_.end(), [&](const Logged& l) { return l.url == url; }));
}

const ScriptedTransport::Reply* ScriptedTransport::find(const std::string& url) {
    auto take = [this](const std::string& key, const std::vector<Reply>& seq) -> const Reply* {
        // An empty sequence ends the search as unscripted, with no fallback to path or host.
        if (seq.empty()) return nullptr;
        size_t& n = used_[key];
        // With two replies, successive requests take indexes 0, 1, 1 and so on.
        const Reply* r = &seq[std::min(n, seq.size() - 1)];
        ++n;
        return r;
    };
    if (auto it = byUrl_.find(url); it != byUrl_.end()) return take("url " + url, it->second);
    // Addresses differing only in their query share one counter here, and so advance the same
    // sequence.
    const std::string path = url.substr(0, url.find('?'));
    if (auto it = byUrl_.find(path); it != byUrl_.end()) return take("url " + path, it->second);
    const std::string host = Url::host(url);
    if (auto it = byHost_.find(host); it != byHost_.end()) return take("host " + host, it->second);
    return nullptr;
}

void ScriptedTransport::start(const HttpRequestData& request, Completion complete) {
    log_.push_back(
        {Time::timeAsDouble, Time::frameCount, request.method, request.url, request.body, request.fields});
    Pending p;
    p.seq = seq_++;
    p.complete = std::move(complete);
    if (const Reply* r = find(request.url)) {
        p.due = Time::timeAsDouble + r->delay;
        p.never = r->never;
        p.response.status = r->error.empty() ? r->status : 0;
        p.response.error = r->error;
        if (r->error.empty()) {
            p.response.text = r->text;
            // A status such as 404 keeps its text but also carries the error "HTTP 404".
            if (r->status < 200 || r->status >= 300) p.response.error = "HTTP " + std::to_string(r->status);
        }
        p.response.bytesReceived = r->text.size();
    } else {
        p.due = Time::timeAsDouble;
        p.response.error = "no script for " + Url::masked(request.url);
    }
    // Handed over at the next poll at the earliest: never in the frame it was sent in.
    p.due = std::max(p.due, Time::timeAsDouble);
    pending_.push_back(std::move(p));
}

void ScriptedTransport::poll() {
    // The tolerance absorbs rounding in the summed frame times, so a reply due at 4.0 is not held
    // back a frame when the clock reads 3.9999999.
    const double now = Time::timeAsDouble + 1e-6;
    // Due entries leave pending_ before any completion runs, because a completion may send a new
    // request, and that appends to pending_.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!it->never && it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    for (auto& p : due) p.complete(std::move(p.response));
}
