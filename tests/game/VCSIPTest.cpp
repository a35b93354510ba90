// The server check: its retry schedule against scripted server behaviours, the reply's fields, and one
// run against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Url.h"
#include "scenes/StartScene.h"
#include "services/ServerCheckReply.h"
#include "services/Startup.h"
#include "services/VCSIP.h"
#include "services/staticV.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedTransport.h"

namespace fs = std::filesystem;
using R = ScriptedTransport;

namespace {

// One tick is a fiftieth of a second, so whole-second offsets fall on tick boundaries: 3 s is 150
// ticks and 9 s is 450.
constexpr double kDt = 0.02;
// The question mark at the end belongs to the address, and the tests compare whole strings. The
// host parts must stay equal to the two settings made in SetUp().
const std::string kPrimary = "http://primary.test/gameScripts/checksKORU.php?";
const std::string kBackup = "http://backup.test/gameScripts/checksKORU.php?";

// Runs the check on a hand-driven game clock with scripted replies. A test scripts `net` first,
// then calls build(), startCheck() and runUntil(), and reads the outcome through `su` and `check`,
// which build() looks up afresh for the scene it made.
class VCSIPTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::shared_ptr<ScriptedTransport> net;
    Startup* su = nullptr;
    VCSIP* check = nullptr;
    double t0 = 0;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/fenwisp-vcsip-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        InstallEngineModules();
        Engine::reset();
        Settings::Reset();
        AppPaths::SetPersistentDataPath(dir);
        SystemInfo::Reset();
        PlayerPrefs::Open(dir / "prefs.store");
        staticV::resetForTests();
        Random::InitState(5);
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        // These come after Settings::Reset(), which would drop them, and before build(), because
        // the check's addresses are made from the host settings.
        ASSERT_TRUE(Settings::Set("server.checkPrimary", "http://primary.test"));
        ASSERT_TRUE(Settings::Set("server.checkBackup", "http://backup.test"));
        ASSERT_TRUE(Settings::Set("device.model", "TestPhone"));
        // The test keeps its own share of the transport, to script replies and read the request
        // log while Http uses it.
        net = std::make_shared<ScriptedTransport>();
        Http::setTransport(net);
    }
    void TearDown() override {
        Engine::reset();
        Http::setTransport(nullptr);
        PlayerPrefs::Reset();
        SystemInfo::Reset();
        AppPaths::Reset();
        Settings::Reset();
        staticV::resetForTests();
        // With an error code passed in, a directory that can't be removed does not throw out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void build() {
        BuildSceneStartup();
        tick();
        su = FindObjectOfType<Startup>();
        check = FindObjectOfType<VCSIP>();
        ASSERT_NE(su, nullptr);
        ASSERT_NE(check, nullptr);
    }
    // As the rules page's arrow does it: the check runs on the start scene's object, page 4 shows it.
    void startCheck() {
        su->startedVCSIP = true;
        su->page = 4;
        su->setText();
        su->StartCoroutine(check->StartVCSIP());
        // The clock moves in tick(), not here, so t0 is the time at which the coroutine was
        // started. Offsets in runUntil() and in the expected request times count from it.
        t0 = Time::timeAsDouble;
    }
    void tick() { Engine::instance().tick(kDt); }
    // The small slack absorbs rounding in the summed ticks. Without it, a clock standing a hair
    // below the target would get one tick too many, which matters to the test that stops one tick
    // short of 9 s.
    void runUntil(double offset) {
        while (Time::timeAsDouble < t0 + offset - 1e-9) tick();
    }
    // The body is compared as one string, so the order of the four fields counts as well as their
    // values. The model is the one set in SetUp(); the device identifier is read at the time of
    // the call.
    std::string expectedBody(const std::string& buid) const {
        return Url::encodeForm({{"game", "korua"},
                                {"deviceModel", "TestPhone"},
                                {"uniqueID", SystemInfo::deviceUniqueIdentifier()},
                                {"BuniqueID", buid}});
    }
};

TEST_F(VCSIPTest, AddressesComeFromTheHostSettingsWithTheFixedPath) {
    build();
    EXPECT_EQ(check->url, kPrimary);
    EXPECT_EQ(check->urlBU, kBackup);
    EXPECT_EQ(check->text, "Connecting..");
    EXPECT_EQ(check->doneVCSIP, 0);
}

// Each server behaviour, with the requests it leads to (time after the start, host) and the outcome.
TEST_F(VCSIPTest, ScheduleFollowsTheServersReplies) {
    struct Sent {
        double at;
        std::string url;
    };
    // `prepare` runs before the scene is built and `checkState` after the 12 s run. Both default
    // to doing nothing, so a row can leave them out.
    struct Case {
        const char* name;
        std::vector<R::Reply> primary, backup;
        std::vector<Sent> sent;
        // In these rows 0 means that replies came but none was usable, 1 that a request failed, 3
        // that the server's version is newer, and 4 that a usable reply was taken.
        int done;
        std::string text;  // the check's status text at the end
        std::string news;  // the news page's text
        bool offline;
        std::function<void()> prepare = [] {};
        std::function<void()> checkState = [] {};
    };
    // Split at the bars: version 24, two fields these tests never look at, the news "Hi", event
    // type 0 and event setting 0. Version 24 leads to kLatest; the rows below use 23 for kNewer
    // and 25 for kOutOfDate.
    const std::string usable = "24|a|b|Hi|0|0";
    const std::vector<Case> cases = {
        {"primary silent, backup instant",
         {R::Never()},
         {R::Ok(usable)},
         {{0, kPrimary}, {3, kBackup}},
         4,
         VCSIP::kLatest,
         "Hi",
         false,
         [] {},
         [] {
             EXPECT_EQ(staticV::remoteVersion, 24);
             EXPECT_EQ(staticV::news, "Hi");
         }},
        {"primary usable at 4 s wins while the backup is under way",
         {R::Ok(usable, 4.0)},
         {R::Never()},
         {{0, kPrimary}, {3, kBackup}},
         4,
         VCSIP::kLatest,
         "Hi",
         false},
        {"everything failing: three requests, then offline at 9 s",
         {R::Failure("Could not resolve host")},
         {R::Failure("Could not resolve host")},
         {{0, kPrimary}, {3, kBackup}, {6, kBackup}},
         1,
         // Only the first failure is shown; the later requests leave their "Connecting" behind.
         VCSIP::kConnecting,
         "",
         true,
         [] {},
         [] {
             // With no reply to write them, the server values keep what they held at the start: 30
             // enemies and 40 parts.
             EXPECT_EQ(staticV::remoteVersion, 0);
             EXPECT_EQ(staticV::enemyToSpawn, 30);
             EXPECT_EQ(staticV::partsToSpawn, 40);
             EXPECT_EQ(staticV::news, "");
         }},
        {"a server error status counts as a failure",
         {R::Status(500, usable)},
         {R::Status(503, "")},
         {{0, kPrimary}, {3, kBackup}, {6, kBackup}},
         1,
         VCSIP::kConnecting,
         "",
         true},
        {"a five-field reply changes nothing and the schedule goes on",
         {R::Ok("24|a|b|Hi|0")},
         {R::Ok("24|a|b|Hi|0")},
         {{0, kPrimary}, {3, kBackup}, {6, kBackup}},
         0,
         VCSIP::kConnecting,
         "",
         true,
         [] {},
         [] { EXPECT_EQ(staticV::remoteVersion, 0); }},
        {"empty fields leave their targets",
         {R::Ok("|a|b||2||12|")},
         {R::Never()},
         {{0, kPrimary}},
         4,
         VCSIP::kNewer,  // no server version: remoteVersion stays 0
         VCSIP::kNoNews,
         false,
         [] { staticV::eventMapSpawn = 7; },
         [] {
             // The reply splits into an empty version, a, b, empty news, type 2, an empty setting,
             // 12 enemies and empty parts. Type and enemies are therefore written, while the 7 put
             // in by `prepare` and the 40 parts stay. The news page shows kNoNews although the
             // stored news remains empty.
             EXPECT_EQ(staticV::remoteVersion, 0);
             EXPECT_EQ(staticV::eventType, 2);
             EXPECT_EQ(staticV::eventMapSpawn, 7);
             EXPECT_EQ(staticV::enemyToSpawn, 12);
             EXPECT_EQ(staticV::partsToSpawn, 40);
             EXPECT_EQ(staticV::news, "");
         }},
        {"a non-numeric version spoils the whole reply; the backup's is taken",
         {R::Ok("v24|a|b|Bad|1|3|5|6")},
         {R::Ok("23|a|b|News|1|3|5|6\n")},
         {{0, kPrimary}, {3, kBackup}},
         4,
         VCSIP::kNewer,
         "News",
         false,
         [] {},
         [] {
             // The event type decides where the setting goes: with type 1 the 3 lands in
             // eventAnimalSpawn, while type 2 rows use eventMapSpawn. The line break after the
             // last field does not spoil the 6.
             EXPECT_EQ(staticV::remoteVersion, 23);
             EXPECT_EQ(staticV::eventType, 1);
             EXPECT_EQ(staticV::eventAnimalSpawn, 3);
             EXPECT_EQ(staticV::enemyToSpawn, 5);
             EXPECT_EQ(staticV::partsToSpawn, 6);
         }},
        {"a reply over the check's size limit counts as a failure; the backup's is taken",
         {R::Ok("30|a|b|" + std::string(70000, 'n') + "|0|0")},
         {R::Ok(usable)},
         {{0, kPrimary}, {3, kBackup}},
         4,
         VCSIP::kLatest,
         "Hi",
         false,
         [] {},
         [] { EXPECT_EQ(staticV::remoteVersion, 24); }},
        {"a newer server version: out of date, nothing more sent, no offline switch",
         {R::Ok("25|a|b|Hi|0|0")},
         {R::Never()},
         {{0, kPrimary}},
         3,
         VCSIP::kOutOfDate,
         "Hi",
         false},
        {"a late usable reply after the offline switch still writes the server values",
         {R::Never()},
         {R::Ok("24|a|b|Late|2|4|8|9", 7.0), R::Never()},
         {{0, kPrimary}, {3, kBackup}, {6, kBackup}},
         4,
         VCSIP::kLatest,
         "Late",
         true,
         [] {},
         [] {
             // The backup is asked at 3 s and answers 7 s later, at 10 s, one second after the
             // offline switch. The values and the outcome still change, but playOffline stays true
             // and the page stays at 10.
             EXPECT_EQ(staticV::remoteVersion, 24);
             EXPECT_EQ(staticV::eventMapSpawn, 4);
             EXPECT_EQ(staticV::enemyToSpawn, 8);
             EXPECT_EQ(staticV::news, "Late");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh engine, settings and request log. Tearing down first pairs with
        // the SetUp() already done, and the last SetUp() is left for the framework's own
        // TearDown().
        TearDown();
        SetUp();
        net->onUrl(kPrimary, c.primary);
        net->onUrl(kBackup, c.backup);
        // This has to follow SetUp(), whose reset of staticV would wipe the prepared values.
        c.prepare();
        build();
        startCheck();
        // Twelve seconds reach past the switch at 9 s and the late reply at 10 s, and would also
        // reveal a request sent after the third.
        runUntil(12);

        const auto& log = net->requests();
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(log.size(), c.sent.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_NEAR(log[i].time - t0, c.sent[i].at, 1e-6) << "request " << i;
            EXPECT_EQ(log[i].method, "POST");
            EXPECT_EQ(log[i].url, c.sent[i].url) << "request " << i;
            EXPECT_EQ(log[i].body, expectedBody("")) << "request " << i;
        }
        EXPECT_EQ(check->doneVCSIP, c.done);
        EXPECT_EQ(check->text, c.text);
        EXPECT_EQ(check->news, c.news);
        EXPECT_EQ(staticV::playOffline, c.offline);
        EXPECT_EQ(su->page, c.offline ? 10 : 4);
        // The start page mirrors the check's status text until the offline switch puts its own
        // text there.
        EXPECT_EQ(su->text, c.offline ? std::string(Startup::kOffline) : c.text);
        c.checkState();
    }
}

TEST_F(VCSIPTest, OfflineSwitchComesNineSecondsAfterTheStart) {
    net->onUrl(kPrimary, R::Failure("refused"));
    net->onUrl(kBackup, R::Failure("refused"));
    build();
    startCheck();
    // Stops at 8.98 s, so that the single tick below is the one that reaches 9 s.
    runUntil(9 - kDt);
    EXPECT_FALSE(staticV::playOffline);
    EXPECT_EQ(su->page, 4);
    EXPECT_EQ(check->url, kBackup);  // the backup took the primary's place
    tick();
    EXPECT_TRUE(staticV::playOffline);
    EXPECT_EQ(su->page, 10);
    EXPECT_EQ(su->text, Startup::kOffline);
}

TEST_F(VCSIPTest, StatusTextFollowsTheFirstRequest) {
    net->onUrl(kPrimary, R::Failure("refused", 1.0));
    net->onUrl(kBackup, R::Never());
    build();
    startCheck();
    EXPECT_EQ(check->text, VCSIP::kConnecting);
    runUntil(0.5);
    EXPECT_EQ(su->text, VCSIP::kConnecting);
    // The failure arrives at 1.0 s. The next request is not due until 3 s, so the error text is
    // still standing here.
    runUntil(1.1);
    EXPECT_EQ(check->doneVCSIP, 1);
    EXPECT_EQ(check->text, VCSIP::kError);
    EXPECT_EQ(su->text, VCSIP::kError);
}

TEST_F(VCSIPTest, SecondaryIdIsSentUnlessEmptyOrHoldingTripleZero) {
    struct Case {
        std::string buid, sent;
    };
    // "12000" is dropped because the three zeros count anywhere in the id, not just when they are
    // the whole of it.
    for (const Case& c : std::vector<Case>{{"", ""}, {"player42", "player42"}, {"12000", ""}, {"000", ""}}) {
        SCOPED_TRACE(c.buid);
        TearDown();
        SetUp();
        net->onUrl(kPrimary, R::Ok("24|a|b|Hi|0|0"));
        staticV::buid = c.buid;
        build();
        startCheck();
        tick();
        ASSERT_EQ(net->requests().size(), 1u);
        EXPECT_EQ(net->requests()[0].body, expectedBody(c.sent));
        ASSERT_EQ(net->requests()[0].fields.size(), 4u);
        // A dropped id still travels as an empty field, so the server gets four fields in either
        // case.
        EXPECT_EQ(net->requests()[0].fields[3].first, "BuniqueID");
    }
}

TEST_F(VCSIPTest, SocialIdIsStoredOnlyWhenNotEmpty) {
    build();
    check->socialSettingUp("");
    EXPECT_EQ(staticV::buid, "");
    check->socialSettingUp("g-77");
    EXPECT_EQ(staticV::buid, "g-77");
    check->socialSettingUp("");
    EXPECT_EQ(staticV::buid, "g-77");
}

TEST_F(VCSIPTest, LaterFailureNeverOverwritesAnOutcome) {
    // The first request is answered at once; a second one started by hand fails later.
    net->onUrl(kPrimary, std::vector<R::Reply>{R::Ok("24|a|b|Hi|0|0"), R::Failure("reset", 0.5)});
    build();
    startCheck();
    tick();
    ASSERT_EQ(check->doneVCSIP, 4);
    // Starts a request directly, outside the schedule, which sends nothing more after a usable
    // reply. It fails half a second later, well before the 1.0 s reached below.
    su->StartCoroutine(check->getVCSIP(1));
    runUntil(1.0);
    EXPECT_EQ(check->doneVCSIP, 4);
    // The new request has put its "Connecting" text up, and the failure does not replace it with
    // kError because the outcome is already 4.
    EXPECT_EQ(check->text, VCSIP::kConnecting);
}

TEST(ServerCheckReplyTest, ParsesOrRefusesAsAWhole) {
    struct Case {
        std::string text;
        bool usable;
        // An empty optional stands for a field that was absent or empty. The members are not in
        // the reply's order, where the news comes fourth, ahead of the event type.
        std::optional<int> version, eventType, eventSetting, enemies, parts;
        std::optional<std::string> news;
    };
    // A reply needs at least six fields, and fields past the eighth are ignored. Spaces around a
    // number are accepted and an empty number field means no value, but a field holding just a
    // space refuses the reply, as do a fraction, trailing letters or a number too big for int.
    const std::vector<Case> cases = {
        {"24|a|b|Hi|0|0", true, 24, 0, 0, {}, {}, "Hi"},
        {"24|a|b|Hi|1|3|30|40", true, 24, 1, 3, 30, 40, "Hi"},
        {"24|a|b|Hi|1|3|30|40|extra", true, 24, 1, 3, 30, 40, "Hi"},
        {"||||||", true, {}, {}, {}, {}, {}, {}},
        {" 24 |a|b|x|2|4\r\n", true, 24, 2, 4, {}, {}, "x"},
        {"-3|a|b|x|0|0", true, -3, 0, 0, {}, {}, "x"},
        {"24|a|b|Hi|0", false, {}, {}, {}, {}, {}, {}},
        {"", false, {}, {}, {}, {}, {}, {}},
        {"v24|a|b|Hi|0|0", false, {}, {}, {}, {}, {}, {}},
        {"24|a|b|Hi|one|0", false, {}, {}, {}, {}, {}, {}},
        {"24|a|b|Hi|0|0|3.5", false, {}, {}, {}, {}, {}, {}},
        {"24|a|b|Hi|0|0|1|2x", false, {}, {}, {}, {}, {}, {}},
        {"99999999999|a|b|Hi|0|0", false, {}, {}, {}, {}, {}, {}},
        {"24|a|b|Hi| |0", false, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto r = ServerCheckReply::Parse(c.text, &why);
        // Must be fatal on a mismatch, since the code below reads through the result.
        ASSERT_EQ(r.has_value(), c.usable) << why;
        if (!r) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(r->version, c.version);
        EXPECT_EQ(r->eventType, c.eventType);
        EXPECT_EQ(r->eventSetting, c.eventSetting);
        EXPECT_EQ(r->enemyToSpawn, c.enemies);
        EXPECT_EQ(r->partsToSpawn, c.parts);
        EXPECT_EQ(r->news, c.news);
    }
}

// A real server answers for both hosts: the first request gets a server error, the next ones the reply.
TEST_F(VCSIPTest, RealLocalServerStandsInForBothHosts) {
    Http::setTransport(nullptr);
    LocalHttpServer server;
    // The handler runs on the server's side while the test thread ticks the engine, hence the
    // atomic. The increment yields the old value, so the first call sees 0 and gets the 503.
    std::atomic<int> calls{0};
    server.post("/gameScripts/checksKORU.php", [&](const httplib::Request&, httplib::Response& res) {
        if (calls++ == 0) {
            res.status = 503;
            res.set_content("busy", "text/plain");
        } else {
            res.set_content("24|a|b|Hi|0|0", "text/plain");
        }
    });
    ASSERT_TRUE(server.start());
    // Both hosts are the same server, so the handler tells the requests apart by their order and
    // not by address. The settings must be replaced before build() makes the addresses.
    ASSERT_TRUE(Settings::Set("server.checkPrimary", server.baseUrl()));
    ASSERT_TRUE(Settings::Set("server.checkBackup", server.baseUrl()));
    build();
    ASSERT_EQ(check->url, server.url("/gameScripts/checksKORU.php?"));

    // Real replies arrive on the wall clock: hold the game clock nearly still until they are in.
    auto waitFor = [&](const std::function<bool()>& done) {
        // At most 5000 ticks of 0.0001 s move the game clock by half a second, while the sleeps
        // allow at least five real seconds. A wait begun at 0 s or 3 s thus ends before the
        // schedule's next step.
        for (int i = 0; i < 5000 && !done(); ++i) {
            Engine::instance().tick(0.0001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    startCheck();
    ASSERT_TRUE(waitFor([&] { return check->doneVCSIP == 1; }));
    EXPECT_EQ(check->text, VCSIP::kError);
    // Brings the game clock to the retry, which the slow ticks above would not reach.
    runUntil(3);
    ASSERT_TRUE(waitFor([&] { return check->doneVCSIP == 4; }));
    EXPECT_EQ(check->text, VCSIP::kLatest);
    EXPECT_EQ(check->news, "Hi");
    EXPECT_EQ(staticV::news, "Hi");

    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    for (const auto& r : got) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(r.body, expectedBody(""));
    }
    // Runs past 9 s to show that a usable reply stops both further requests and the offline
    // switch.
    runUntil(12);
    EXPECT_EQ(server.receivedCount(), 2u);
    EXPECT_FALSE(staticV::playOffline);
}

}  // namespace
