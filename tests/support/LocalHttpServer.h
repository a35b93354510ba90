#pragma once
// A real HTTP server on 127.0.0.1 (ephemeral port) for tests, with route handlers and a log of every
// request it received. Handlers run on the server's own threads.
//
//   LocalHttpServer server;
//   server.reply("GET", "/tile.json", 200, text);
//   server.post("/check.php", [](const httplib::Request& req, httplib::Response& res) { ... });
//   ASSERT_TRUE(server.start());
//   Http::Get(server.url("/tile.json"));
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LocalHttpServer {
  public:
    struct Received {
        std::string method;
        std::string path;    // without the query
        std::string target;  // as sent: path and query
        std::string body;    // raw, as received
        std::string contentType;
        std::vector<std::pair<std::string, std::string>> params;  // decoded query and form fields
    };
    using Handler = httplib::Server::Handler;

    explicit LocalHttpServer(int threads = 64);
    // Serves https with this certificate and key (PEM files).
    LocalHttpServer(const std::string& certFile, const std::string& keyFile, int threads = 64);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Routes (regular expressions over the path, as cpp-httplib matches them); add before start().
    void get(const std::string& pattern, Handler handler);
    void post(const std::string& pattern, Handler handler);
    // A fixed reply.
    void reply(const std::string& method, const std::string& pattern, int status, std::string body,
               std::string contentType = "text/plain");
    // Never answers (until the server stops).
    void hang(const std::string& method, const std::string& pattern);
    // Announces `announcedLength` bytes, sends `partial`, then closes the connection.
    void cutShort(const std::string& method, const std::string& pattern, std::string partial,
                  size_t announcedLength);

    // Binds 127.0.0.1 on a free port and starts serving; false when it cannot bind.
    bool start();
    // Releases hanging handlers, stops and joins. Called by the destructor.
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const {
        return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
    }
    std::string url(const std::string& pathAndQuery) const { return baseUrl() + pathAndQuery; }

    std::vector<Received> received() const;
    size_t receivedCount() const;
    // Blocks (wall clock) until n requests have reached a handler; false after `limit`.
    bool waitForReceived(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  private:
    void configure(int threads);
    Handler logged(Handler handler);
    void record(const httplib::Request& req);

    std::unique_ptr<httplib::Server> server_;
    std::function<int()> socket_;  // the listening socket
    bool tls_ = false;
    std::thread thread_;
    int port_ = 0;
    bool running_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Received> received_;
    bool releasing_ = false;
};
