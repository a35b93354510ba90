// The HTTP client over the network, against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Http.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Replies arrive from the network in real time but reach the requests through the main thread's
// queue, which is emptied by running frames. A test therefore starts its requests and then calls
// finish, and looks at the results only after that. The client's settings are global, so they are
// saved first and put back at the end.
class HttpNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Http::setTransport(nullptr);
        saved = Http::settings();
    }
    void TearDown() override {
        server.stop();
        Http::settings() = saved;
        Engine::reset();
    }
    // Runs frames until every request is done; between frames it waits for the network to deliver.
    bool finish(const std::vector<HttpRequest>& requests,
                std::chrono::seconds limit = std::chrono::seconds(20)) {
        // The limit is measured in real time, because the game clock moves 0.02 s a frame however
        // long the network takes.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto allDone = [&] {
            for (const auto& r : requests)
                if (!r.isDone()) return false;
            return true;
        };
        while (!allDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // It sleeps only when nothing is queued, so a reply that has arrived is handled at
            // once, while an idle wait does not spin the processor.
            if (MainThread::pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::instance().tick(0.02);
        }
        return true;
    }
    bool finish(const HttpRequest& r) { return finish(std::vector<HttpRequest>{r}); }

    LocalHttpServer server;
    HttpSettings saved;
};

TEST_F(HttpNetworkTest, GetReturnsTextStatusAndCountsBytesOnTheMainThread) {
    server.reply("GET", "/hello", 200, "hello world");
    ASSERT_TRUE(server.start());
    const auto mainThread = std::this_thread::get_id();
    // A default thread id belongs to no thread, so the comparison below also fails if the callback
    // was never called.
    std::thread::id callbackThread;
    HttpRequest r = Http::Get(server.url("/hello?x=1"),
                              [&](const HttpResponse&) { callbackThread = std::this_thread::get_id(); });
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.text(), "hello world");
    EXPECT_GT(r.bytesReceived(), r.text().size());  // the headers count too
    EXPECT_EQ(callbackThread, mainThread);
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].target, "/hello?x=1");
}

TEST_F(HttpNetworkTest, FormPostArrivesInOrderAndDecodesToTheSameFields) {
    server.reply("POST", "/gameScripts/checksKORU.php", 200, "24|a|b|news|1|2|30|40");
    ASSERT_TRUE(server.start());
    // The values cover what form encoding changes: a space becomes a plus, the characters & = + %
    // become %26 %3D %2B %25, and é goes out as its two UTF-8 bytes, %C3%A9. An empty value still
    // sends its name and the equals sign.
    const HttpForm fields = {
        {"game", "korua"}, {"deviceModel", "Pixel 7 Pro"}, {"uniqueID", "a&b=c+d %é"}, {"BuniqueID", ""}};
    HttpRequest r = Http::PostForm(server.url("/gameScripts/checksKORU.php?"), fields);
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r.text(), "24|a|b|news|1|2|30|40");
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].body, "game=korua&deviceModel=Pixel+7+Pro&uniqueID=a%26b%3Dc%2Bd+%25%C3%A9&BuniqueID=");
    // Looks up a field as the server decoded it. The marker for a missing name keeps it apart from
    // a field that arrived empty.
    auto param = [&](const std::string& k) {
        for (const auto& [name, value] : got[0].params)
            if (name == k) return value;
        return std::string("<missing>");
    };
    for (const auto& [name, value] : fields) EXPECT_EQ(param(name), value) << name;
}

TEST_F(HttpNetworkTest, ErrorStatusesRedirectsAndRefusedConnectionsFail) {
    server.reply("GET", "/missing", 404, "no such tile");
    server.reply("GET", "/broken", 500, "oops");
    // The target of the redirect exists and would answer 200, so following it would show both in
    // the status and in the server's list of requests.
    server.get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.reply("GET", "/hello", 200, "hello");
    ASSERT_TRUE(server.start());
    LocalHttpServer closed;  // bound then stopped: nothing listens on its port
    ASSERT_TRUE(closed.start());
    const std::string refused = closed.url("/x");
    closed.stop();

    struct Case {
        std::string url;
        int status;
        std::string text;
        std::string error;  // a fragment of it
    };
    // An error status keeps the server's text, while a request that got no reply has status 0 and
    // no text. The fragments "onnect" and "rotocol" leave out the first letter so that they match
    // with or without a capital.
    const std::vector<Case> cases = {
        {server.url("/missing"), 404, "no such tile", "HTTP 404"},
        {server.url("/broken"), 500, "oops", "HTTP 500"},
        {server.url("/moved"), 302, "", "HTTP 302"},
        {refused, 0, "", "onnect"},
        {"file:///etc/hostname", 0, "", "rotocol"},
    };
    // All requests are started before the first wait, so the failures also have to stay apart
    // while they run together.
    std::vector<HttpRequest> requests;
    for (const auto& c : cases) requests.push_back(Http::Get(c.url));
    ASSERT_TRUE(finish(requests));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(requests[i].ok()) << cases[i].url;
        EXPECT_EQ(requests[i].status(), cases[i].status) << cases[i].url;
        EXPECT_EQ(requests[i].text(), cases[i].text) << cases[i].url;
        EXPECT_NE(requests[i].error().find(cases[i].error), std::string::npos)
            << cases[i].url << ": " << requests[i].error();
    }
    for (const auto& r : server.received()) EXPECT_NE(r.path, "/hello");  // the redirect was not followed
}

TEST_F(HttpNetworkTest, SilentServerTimesOutAndOtherRequestsStillComplete) {
    server.hang("GET", "/silent");
    server.reply("GET", "/ok", 200, "fine");
    ASSERT_TRUE(server.start());
    // The timeout is kept short because the test really waits for it. It still leaves a local
    // server ample time to answer the other request.
    Http::settings().timeoutSeconds = 0.3;
    HttpRequest silent = Http::Get(server.url("/silent"));
    HttpRequest ok = Http::Get(server.url("/ok"));
    ASSERT_TRUE(finish({silent, ok}));
    EXPECT_TRUE(ok.ok());
    EXPECT_FALSE(silent.ok());
    EXPECT_EQ(silent.status(), 0);
    EXPECT_NE(silent.error().find("imeout"), std::string::npos) << silent.error();
}

TEST_F(HttpNetworkTest, ReplyCutShortIsAFailureWithoutText) {
    // The server sends 1000 bytes but announces 100000, so the client can tell that the reply is
    // incomplete. The part that came must not be handed out as text.
    server.cutShort("GET", "/cut", std::string(1000, 'x'), 100000);
    ASSERT_TRUE(server.start());
    HttpRequest r = Http::Get(server.url("/cut"));
    ASSERT_TRUE(finish(r));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
    EXPECT_TRUE(r.text().empty());
    EXPECT_GE(r.bytesReceived(), 1000u) << r.error();  // what did arrive still counts as data use
}

TEST_F(HttpNetworkTest, ReplyOfSeveralMegabytesArrivesWhole) {
    std::string big(6 * 1024 * 1024, ' ');
    // Each byte moves 15 letters on, since 7919 leaves 15 when divided by 26: a, p, e and so on.
    // Neighbouring bytes differ, so content that slipped by a byte would be noticed, which a body
    // of one repeated letter would not show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7919) % 26);
    server.reply("GET", "/big", 200, big, "application/json");
    ASSERT_TRUE(server.start());
    HttpRequest r = Http::Get(server.url("/big"));
    ASSERT_TRUE(finish(r));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.text().size(), big.size());
    // Compared as a plain condition, so a mismatch does not print two texts of six megabytes.
    EXPECT_TRUE(r.text() == big);
    // The total counts all requests of the process and not only this one, so it can be larger but
    // never smaller than this body.
    EXPECT_GE(Http::totalBytesReceived(), big.size());
}

TEST_F(HttpNetworkTest, RepliesOverTheirLimitFailWithoutBeingHeldWhole) {
    const std::string body(300000, 'x');
    server.reply("GET", "/fixed", 200, body);
    // No length announced: the client has to stop reading by itself. The stream ends on its own at 64 MiB.
    server.get("/endless", [](const httplib::Request&, httplib::Response& res) {
        // The provider is called again and again after this handler has returned, so the count
        // lives in shared memory that the lambda keeps alive.
        auto sent = std::make_shared<size_t>(0);
        res.set_chunked_content_provider("text/plain", [sent](size_t, httplib::DataSink& sink) {
            static const std::string chunk(65536, 'y');
            if (*sent >= (64u << 20)) {
                sink.done();
                return true;
            }
            *sent += chunk.size();
            return sink.write(chunk.data(), chunk.size());
        });
    });
    ASSERT_TRUE(server.start());
    struct Case {
        std::string path;
        size_t limit;
        bool ok;
    };
    // A body exactly as long as its limit passes with 300000, and one byte less refuses it. The
    // endless stream gets 1 MiB.
    const Case cases[] = {{"/fixed", 300000, true}, {"/fixed", 299999, false}, {"/endless", 1u << 20, false}};
    for (const Case& c : cases) {
        HttpRequest r = Http::Get(server.url(c.path), nullptr, c.limit);
        ASSERT_TRUE(finish(r));
        EXPECT_EQ(r.ok(), c.ok) << c.path << " " << c.limit << ": " << r.error();
        if (c.ok) continue;
        EXPECT_EQ(r.error(), Http::TooLargeError(c.limit));
        EXPECT_TRUE(r.text().empty());
        // A little more than the limit may arrive before the transfer stops, but staying below 8
        // MiB shows that the client did not read the 64 MiB stream to its end.
        EXPECT_LT(r.bytesReceived(), 8u << 20) << c.path;
    }
    // A request that names no limit has the settings' one.
    Http::settings().maxReplyBytes = 1000;
    HttpRequest r = Http::Get(server.url("/fixed"));
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r.error(), Http::TooLargeError(1000));
}

TEST_F(HttpNetworkTest, ManyRequestsInFlightAllCompleteWithTheirOwnReplies) {
    server.get(R"(/tile/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow server, so requests overlap
        res.set_content("tile " + req.matches[1].str(), "text/plain");
    });
    ASSERT_TRUE(server.start());
    std::vector<HttpRequest> requests;
    // The callbacks add to this list without a lock because they run on the main thread, inside
    // finish. The order of arrival is open, so only the number is checked; the texts are checked
    // through each request.
    std::vector<std::string> delivered;
    for (int i = 0; i < 40; ++i)
        requests.push_back(Http::Get(server.url("/tile/" + std::to_string(i)),
                                     [&](const HttpResponse& r) { delivered.push_back(r.text); }));
    ASSERT_TRUE(finish(requests));
    EXPECT_EQ(delivered.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(requests[i].ok()) << i << " " << requests[i].error();
        EXPECT_EQ(requests[i].text(), "tile " + std::to_string(i));
    }
}

TEST_F(HttpNetworkTest, HttpsServerWithAnUntrustedCertificateIsRefused) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fenwisp-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    // The certificate is signed with its own key, so no authority known to the client vouches for
    // it. If the command fails, the test is skipped, as nothing can then be said about the client.
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
        "/CN=127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "openssl is not available to make a certificate";
    }
    LocalHttpServer tls(cert, key);
    tls.reply("GET", "/tile.json", 200, "{}");
    ASSERT_TRUE(tls.start());
    HttpRequest r = Http::Get(tls.url("/tile.json"));
    ASSERT_TRUE(finish(r));
    tls.stop();
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status(), 0);
    EXPECT_TRUE(r.text().empty());
    EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();
    // The connection ended during the handshake, before the request was sent, so its address and
    // headers never reached the server.
    EXPECT_EQ(tls.receivedCount(), 0u);
}

}  // namespace
