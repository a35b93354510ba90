/*
 * Runs an httplib server on a background thread so that tests can register routes and then inspect
 * the requests that arrived. The canned-reply, hanging and cut-off routes are built as handlers
 * and pass through the same two registration methods, which wrap each handler so that the request
 * is logged first. Server threads and the test thread share the log and the release flag under one
 * mutex, and one condition variable wakes both hanging handlers and tests waiting for a request
 * count.
 */
#include "tests/support/LocalHttpServer.h"

#include <sys/socket.h>

namespace {
// Opens up the listening socket, which the library keeps to itself.
template <class Base>
class Exposed : public Base {
  public:
    using Base::Base;
    // The socket is a protected atomic member of the library's class, so only a derived class can
    // read it.
    int socket() const { return static_cast<int>(this->svr_sock_.load()); }
};
}  // namespace

LocalHttpServer::LocalHttpServer(int threads) {
    auto s = std::make_unique<Exposed<httplib::Server>>();
    // The raw pointer is taken before the move into server_, which changes the owner but not the
    // address. The closure keeps the concrete type that the base pointer loses.
    socket_ = [raw = s.get()] { return raw->socket(); };
    server_ = std::move(s);
    configure(threads);
}

LocalHttpServer::LocalHttpServer(const std::string& certFile, const std::string& keyFile, int threads) {
    auto s = std::make_unique<Exposed<httplib::SSLServer>>(certFile.c_str(), keyFile.c_str());
    socket_ = [raw = s.get()] { return raw->socket(); };
    server_ = std::move(s);
    tls_ = true;
    configure(threads);
}

void LocalHttpServer::configure(int threads) {
    // The library owns and deletes the pool. A hanging handler occupies one of its threads until
    // stop().
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Before binding: the option is applied to the listening socket and inherited.
    server_->set_tcp_nodelay(true);
    // An idle keep-alive connection holds a pool thread that stop() waits for; one request per
    // connection keeps stopping quick.
    server_->set_keep_alive_max_count(1);
}

LocalHttpServer::~LocalHttpServer() {
    stop();
}

LocalHttpServer::Handler LocalHttpServer::logged(Handler handler) {
    return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        // Recording comes first, so a request whose handler hangs or cuts the reply is still
        // counted.
        record(req);
        handler(req, res);
    };
}

void LocalHttpServer::record(const httplib::Request& req) {
    Received r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.body = req.body;
    r.contentType = req.get_header_value("Content-Type");
    for (const auto& [k, v] : req.params) r.params.emplace_back(k, v);
    {
        // The entry is built before locking, so the mutex is held only for the append.
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(std::move(r));
    }
    changed_.notify_all();
}

void LocalHttpServer::get(const std::string& pattern, Handler handler) {
    server_->Get(pattern, logged(std::move(handler)));
}

void LocalHttpServer::post(const std::string& pattern, Handler handler) {
    server_->Post(pattern, logged(std::move(handler)));
}

void LocalHttpServer::reply(const std::string& method, const std::string& pattern, int status,
                            std::string body, std::string contentType) {
    Handler h = [status, body = std::move(body), contentType = std::move(contentType)](
                    const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, contentType);
    };
    // Any method other than exactly "POST" registers a GET route.
    method == "POST" ? post(pattern, std::move(h)) : get(pattern, std::move(h));
}

void LocalHttpServer::hang(const std::string& method, const std::string& pattern) {
    Handler h = [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting gives up the mutex, so other requests can still be recorded meanwhile. The
        // predicate also covers a release that came before the wait.
        changed_.wait(lock, [this] { return releasing_; });
        res.status = 503;
    };
    method == "POST" ? post(pattern, std::move(h)) : get(pattern, std::move(h));
}

void LocalHttpServer::cutShort(const std::string& method, const std::string& pattern, std::string partial,
                               size_t announcedLength) {
    Handler h = [partial = std::move(partial), announcedLength](const httplib::Request&,
                                                                httplib::Response& res) {
        res.status = 200;
        res.set_content_provider(announcedLength, "text/plain",
                                 [partial](size_t offset, size_t, httplib::DataSink& sink) {
                                     // With a 3-byte partial and an announced length of 10, the
                                     // client is promised 10 bytes and gets 3.
                                     if (offset == 0) sink.write(partial.data(), partial.size());
                                     return false;  // abort: the connection is closed mid-reply
                                 });
    };
    method == "POST" ? post(pattern, std::move(h)) : get(pattern, std::move(h));
}

bool LocalHttpServer::start() {
    if (running_) return true;
    // Anything not routed is logged too, then answered 404.
    Handler notFound = [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not found", "text/plain");
    };
    get(".*", notFound);
    // The library tries routes in the order they were added, so both catch-alls come last; a route
    // added after them would never be reached.
    post(".*", notFound);
    if (!server_->is_valid()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The library listens with a backlog of 5; many parallel connects would stall on it.
    ::listen(socket_(), 256);
    running_ = true;
    // listen_after_bind() blocks while serving, so it needs its own thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so do not return before it does.
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

void LocalHttpServer::stop() {
    if (!running_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Hanging handlers must be released before the join: the accept loop waits for its pool
        // threads on the way out, and one still blocked would hold up the join forever.
        releasing_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

size_t LocalHttpServer::receivedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

bool LocalHttpServer::waitForReceived(size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is checked before sleeping, so an n already reached returns true at once.
    return changed_.wait_for(lock, limit, [&] { return received_.size() >= n; });
}
