// The HTTP client on a scripted transport: when replies arrive on the simulated clock, how routines and
// callbacks see them, and what is sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Http.h"
#include "tests/support/ScriptedTransport.h"

namespace {

constexpr double kDt = 0.1;

// Logs sending, first sight in Update and resumption into one list, so the order of the entries
// shows the order of these steps within a frame.
class Fetcher : public Behaviour {
  public:
    std::vector<std::string> events;
    HttpRequest last;
    // The address is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string could dangle once the routine is suspended.
    Routine fetch(std::string url) {
        last = Http::Get(url);
        events.push_back("sent@" + std::to_string(Time::frameCount));
        co_await last;
        events.push_back("resumed@" + std::to_string(Time::frameCount) + " " + last.text());
    }
    void Update() override {
        // Without the flag, later Updates would log the finished request again.
        if (last.isDone() && !sawInUpdate) {
            sawInUpdate = true;
            events.push_back("update@" + std::to_string(Time::frameCount));
        }
    }
    bool sawInUpdate = false;
};

class HttpScriptedTest : public ::testing::Test {
  protected:
    // The transport has to be in place before a test sends anything, and the trace is emptied
    // because one test counts its entries. The closing tick makes requests from the test body
    // start in frame 1.
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Trace::Clear();
        net = std::make_shared<ScriptedTransport>();
        Http::setTransport(net);
        Engine::instance().tick(kDt);  // frame 1 at time 0
    }
    // The transport is static state of Http, so it is taken out again here; otherwise it would
    // stay set for tests that run later in the same process.
    void TearDown() override {
        Engine::reset();
        Http::setTransport(nullptr);
    }
    void tickFor(double seconds) {
        // The 0.5 rounds to the nearest frame count. 0.3 / 0.1 comes out just under 3 in binary
        // floating point, and a plain cast would run two frames instead of three.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) Engine::instance().tick(kDt);
    }
    std::shared_ptr<ScriptedTransport> net;
};

TEST_F(HttpScriptedTest, ReplyArrivesAtStepThreeOfTheFrameThatReachesItsDelay) {
    net->onUrl("http://a/x", ScriptedTransport::Ok("hello", 1.0));
    Fetcher* f = GameObject::Create("f")->AddComponent<Fetcher>();
    std::vector<std::string> callbackAt;
    // The routine runs up to its co_await right away, before any further tick, which is why the
    // log starts with "sent@1".
    f->StartCoroutine(f->fetch("http://a/x"));
    Http::Get("http://a/x", [&](const HttpResponse& r) {
        callbackAt.push_back(std::to_string(Time::time) + " " + r.text);
    });
    tickFor(0.9);
    EXPECT_FALSE(f->last.isDone());
    EXPECT_TRUE(callbackAt.empty());
    Engine::instance().tick(kDt);  // time 1.0, frame 11
    ASSERT_TRUE(f->last.isDone());
    EXPECT_TRUE(f->last.ok());
    EXPECT_EQ(f->last.status(), 200);
    EXPECT_EQ(f->last.bytesReceived(), 5u);
    ASSERT_EQ(callbackAt.size(), 1u);
    EXPECT_EQ(callbackAt[0], std::to_string(1.0f) + " hello");
    // Delivered before Update, and the waiting routine resumes in the same frame.
    EXPECT_EQ(f->events, (std::vector<std::string>{"sent@1", "update@11", "resumed@11 hello"}));
}

TEST_F(HttpScriptedTest, RequestsInFlightTogetherCompleteInTheirOwnOrderAndNoneIsCancelled) {
    net->onUrl("http://a/slow", ScriptedTransport::Ok("slow", 0.3));
    net->onUrl("http://a/fast", ScriptedTransport::Ok("fast", 0.1));
    net->onUrl("http://b/mid", ScriptedTransport::Ok("mid", 0.2));
    std::vector<std::string> order;
    auto note = [&](const HttpResponse& r) { order.push_back(r.text); };
    HttpRequest a = Http::Get("http://a/slow", note);
    HttpRequest b = Http::Get("http://a/fast", note);
    HttpRequest c = Http::Get("http://b/mid", note);
    HttpRequest d = Http::Get("http://a/fast", note);  // the same address again
    // Frames at 0.1, 0.2 and 0.3 s deliver two, one and one replies, so the order follows the
    // delays and not the sending. The repeated address gets a reply and a callback of its own.
    tickFor(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast", "mid", "slow"}));
    EXPECT_TRUE(a.ok() && b.ok() && c.ok() && d.ok());
    EXPECT_EQ(net->inFlight(), 0u);
}

TEST_F(HttpScriptedTest, OnlyTwoHundredsSucceed) {
    struct Case {
        ScriptedTransport::Reply reply;
        bool ok;
        int status;
        // Empty on success. A reply outside the 2xx range gives "HTTP " and its code and keeps its
        // body as text, while a failed connection gives the transport's message with status 0.
        std::string error;
        std::string text;
    };
    const std::vector<Case> cases = {
        {ScriptedTransport::Ok("fine"), true, 200, "", "fine"},
        {ScriptedTransport::Status(204, ""), true, 204, "", ""},
        {ScriptedTransport::Status(404, "missing"), false, 404, "HTTP 404", "missing"},
        {ScriptedTransport::Status(500, "boom"), false, 500, "HTTP 500", "boom"},
        {ScriptedTransport::Status(302, ""), false, 302, "HTTP 302", ""},
        {ScriptedTransport::Failure("Could not resolve host: a"), false, 0, "Could not resolve host: a", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string url = "http://a/case" + std::to_string(i);
        net->onUrl(url, cases[i].reply);
        HttpRequest r = Http::Get(url);
        Engine::instance().tick(kDt);
        ASSERT_TRUE(r.isDone()) << url;
        EXPECT_EQ(r.ok(), cases[i].ok) << url;
        EXPECT_EQ(r.status(), cases[i].status) << url;
        EXPECT_EQ(r.error(), cases[i].error) << url;
        EXPECT_EQ(r.text(), cases[i].text) << url;
    }
}

TEST_F(HttpScriptedTest, ScriptsMatchAddressThenPathThenHostAndSequencesRepeatTheirLast) {
    net->onUrl("http://a/check.php?", std::vector<ScriptedTransport::Reply>{
                                          ScriptedTransport::Failure("down"), ScriptedTransport::Ok("up")});
    net->onUrl("http://a/tiles/1.json", ScriptedTransport::Ok("by path"));
    net->onHost("b.example", ScriptedTransport::Ok("by host"));
    // Sent together before the tick, so the sequence is used up in sending order: failure, "up",
    // then "up" again. The fourth address matches once its query is dropped, the fifth by host,
    // ignoring case and port. The last has no script and fails, with the key masked in its
    // message.
    std::vector<HttpRequest> r = {
        Http::Get("http://a/check.php?"),        Http::Get("http://a/check.php?"),
        Http::Get("http://a/check.php?"),        Http::Get("http://a/tiles/1.json?api_key=k"),
        Http::Get("https://B.example:8443/any"), Http::Get("http://c/none?key=hidden")};
    Engine::instance().tick(kDt);
    EXPECT_EQ(r[0].error(), "down");
    EXPECT_EQ(r[1].text(), "up");
    EXPECT_EQ(r[2].text(), "up");
    EXPECT_EQ(r[3].text(), "by path");
    EXPECT_EQ(r[4].text(), "by host");
    EXPECT_EQ(r[5].error(), "no script for http://c/none?key=***");
}

TEST_F(HttpScriptedTest, NeverAnsweringRequestStaysOpenWhileOthersFinish) {
    net->onUrl("http://a/never", ScriptedTransport::Never());
    net->onUrl("http://a/ok", ScriptedTransport::Ok("ok", 0.5));
    HttpRequest never = Http::Get("http://a/never");
    HttpRequest ok = Http::Get("http://a/ok");
    // Far past the other reply's 0.5 s, and still no timeout ends the unanswered request.
    tickFor(5);
    EXPECT_FALSE(never.isDone());
    EXPECT_EQ(never.status(), 0);
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(net->inFlight(), 1u);
}

TEST_F(HttpScriptedTest, FormPostIsRecordedWithTimeFieldsAndEncodedBody) {
    net->onUrl("http://a/gameScripts/checksKORU.php?", ScriptedTransport::Ok("24|x|y|news|0|0"));
    tickFor(0.5);
    HttpRequest r = Http::PostForm(
        "http://a/gameScripts/checksKORU.php?",
        {{"game", "korua"}, {"deviceModel", "Pixel 7 Pro"}, {"uniqueID", "a&b=c+d/é"}, {"BuniqueID", ""}});
    ASSERT_EQ(net->requests().size(), 1u);
    const ScriptedTransport::Logged& l = net->requests()[0];
    EXPECT_NEAR(l.time, 0.5, 1e-9);
    EXPECT_EQ(l.method, "POST");
    // Spaces become "+", & and = are escaped so that they can't split the value, é is written as
    // its two UTF-8 bytes, and the empty field keeps its name and "=".
    EXPECT_EQ(l.body, "game=korua&deviceModel=Pixel+7+Pro&uniqueID=a%26b%3Dc%2Bd%2F%C3%A9&BuniqueID=");
    ASSERT_EQ(l.fields.size(), 4u);
    EXPECT_EQ(l.fields[2].second, "a&b=c+d/é");
    Engine::instance().tick(kDt);
    EXPECT_EQ(r.text(), "24|x|y|news|0|0");
}

TEST_F(HttpScriptedTest, CallbackHoldingAReferenceSeesItsObjectGone) {
    net->onUrl("http://a/t", ScriptedTransport::Ok("tile", 0.5));
    GameObject* tile = GameObject::Create("tile");
    int delivered = 0;
    // Starts as true so that a false at the end can only have come from the callback.
    bool sawObject = true;
    // ObjectRef compares equal to null once its object is destroyed, which a plain pointer would
    // not do. The reply is still delivered, so the callback has to test the reference itself.
    Http::Get("http://a/t", [&delivered, &sawObject, ref = ObjectRef<GameObject>(tile)](const HttpResponse&) {
        ++delivered;
        sawObject = ref != nullptr;
    });
    Destroy(tile);
    tickFor(1);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(sawObject);
}

TEST_F(HttpScriptedTest, EngineResetForgetsRequestsUnderWay) {
    net->onUrl("http://a/t", ScriptedTransport::Ok("late", 0.5));
    int delivered = 0;
    HttpRequest r = Http::Get("http://a/t", [&](const HttpResponse&) { ++delivered; });
    // The request has 0.5 s to go. Its callback is dropped, and the handle can still be asked but
    // is not done even after the 2 s that follow.
    Engine::reset();
    tickFor(2);
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(r.isDone());
}

TEST_F(HttpScriptedTest, TraceShowsRequestsWithoutTheirKeys) {
    const std::string url =
        "https://tiles.example/tilezen/vector/v1/all/16/19293/24638.json?api_key=Hp3Zw_Lk0Tn9Rq2";
    net->onUrl(url, ScriptedTransport::Ok("{}"));
    Http::Get(url);
    Engine::instance().tick(kDt);
    const auto events = Trace::EventsOf("http");
    // One entry for sending and one for the reply; the second starts with the status code.
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_EQ(e.details.find("Hp3Zw"), std::string::npos) << e.details;
        EXPECT_NE(e.details.find("24638.json?api_key=***"), std::string::npos) << e.details;
    }
    EXPECT_EQ(events[1].details.rfind("200 ", 0), 0u) << events[1].details;
}

TEST_F(HttpScriptedTest, ReceivedBytesAddUp) {
    net->onUrl("http://a/1", ScriptedTransport::Ok(std::string(1000, 'x')));
    net->onUrl("http://a/2", ScriptedTransport::Status(404, std::string(24, 'y')));
    Http::Get("http://a/1");
    Http::Get("http://a/2");
    Engine::instance().tick(kDt);
    // 1000 + 24: the body of a failed reply counts too. The exact sum needs a total that starts
    // from zero in this test.
    EXPECT_EQ(Http::totalBytesReceived(), 1024u);
}

}  // namespace
