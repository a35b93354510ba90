// The place search against a real autocomplete server on 127.0.0.1: the request, the results, the
// repeat rule, failed and malformed replies, and moving the tile manager on the same object.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "map/helpers/Search/SearchPlace.h"
#include "map/models/DynamicTileManager.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using Kartovel::Helpers::Search::SearchData;
using Kartovel::Helpers::Search::SearchPlace;
using Kartovel::Helpers::Search::StructSearchData;

// Each coordinate pair is longitude then latitude, so Paris becomes x 2.3522 and y 48.8566 in the
// results.
const char* const kTwoMatches = R"({"type": "FeatureCollection", "features": [
  {"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.3522, 48.8566]},
   "properties": {"label": "Paris, France"}},
  {"type": "Feature", "geometry": {"type": "Point", "coordinates": [-95.5555, 33.6609]},
   "properties": {"label": "Paris, TX, USA"}},
]})";  // the lenient reader takes the trailing comma

class SearchPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        // Tests look for messages with CapturedContains, so what an earlier test logged has to be
        // dropped first.
        Debug::ClearCaptured();
        Settings::Reset();
        Http::setTransport(nullptr);
        // The callback reads handler on each request, so a test may set it after SetUp; with none
        // set, the two matches go out. n is 1 for the first request of a test.
        server.get("/v1/autocomplete", [this](const httplib::Request& req, httplib::Response& res) {
            const int n = ++served;
            if (handler) return handler(n, req, res);
            res.set_content(kTwoMatches, "application/json");
        });
        ASSERT_TRUE(server.start());
        // The server has to be running before its address goes into the settings, and the address
        // has to be there before the first lookup.
        ASSERT_TRUE(Settings::Set("search.baseUrl", server.baseUrl()));
        tool = GameObject::Create("Search tool");
        search = tool->AddComponent<SearchPlace>();
        // The test supplies the result store; results() dereferences it without a check, so it
        // must be set before any lookup.
        search->DataStructure = std::make_shared<StructSearchData>();
    }
    void TearDown() override {
        // The route callback uses members of this fixture, so the server stops before anything
        // else is taken down.
        server.stop();
        Engine::reset();
        Settings::Reset();
    }
    // Runs frames (real time between them) until no lookup is under way; false after the limit.
    bool finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (search->Searching()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Sleep only when nothing is queued for the main thread; a reply already queued goes
            // straight to the next tick. The limit counts real time, while each tick advances the
            // engine by 0.02 s.
            if (MainThread::pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::instance().tick(0.02);
        }
        return true;
    }
    // True means only that the lookup ended, not that it succeeded: an HTTP 503 gives true as
    // well. Callers check the results and namePlaceСache for the outcome.
    bool lookUp(const std::string& name) {
        search->namePlace = name;
        search->SearchPlaces();
        return finish();
    }
    const std::vector<SearchData>& results() const { return search->DataStructure->dataChache; }

    LocalHttpServer server;
    // Atomic because httplib runs its callbacks on threads of its own, not on the thread of the
    // test.
    std::atomic<int> served{0};
    // Has no lock of its own, so tests assign it only while no request is under way.
    std::function<void(int, const httplib::Request&, httplib::Response&)> handler;
    GameObject* tool = nullptr;
    SearchPlace* search = nullptr;
};

TEST_F(SearchPlaceTest, NameReachesTheServiceAsOneValueAndMatchesAreKept) {
    // Unescaped, the & would start a second parameter and the + would arrive as a space. One
    // parameter with exactly this value shows that the whole name was escaped.
    const std::string name = "Saint-Jean & Fils + Co café?";
    ASSERT_TRUE(lookUp(name));

    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].path, "/v1/autocomplete");
    ASSERT_EQ(got[0].params.size(), 1u);
    EXPECT_EQ(got[0].params[0], std::make_pair(std::string("text"), name));
    EXPECT_EQ(search->RequestUrl("a b&c"), server.baseUrl() + "/v1/autocomplete?text=a%20b%26c");

    ASSERT_EQ(results().size(), 2u);
    EXPECT_EQ(results()[0].label, "Paris, France");
    EXPECT_EQ(results()[0].coordinates, Vector2(2.3522f, 48.8566f));
    EXPECT_EQ(results()[1].label, "Paris, TX, USA");
    EXPECT_EQ(results()[1].coordinates, Vector2(-95.5555f, 33.6609f));
    EXPECT_EQ(search->namePlaceСache, name);
    EXPECT_TRUE(search->DataStructure->SaveSearch.empty());

    // The same name again, or an empty one: no request.
    ASSERT_TRUE(lookUp(name));
    ASSERT_TRUE(lookUp(""));
    EXPECT_EQ(server.receivedCount(), 1u);
}

TEST_F(SearchPlaceTest, TheSameNameIsAskedForOnceWhileItsLookupIsUnderWay) {
    search->namePlace = "Paris";
    search->SearchPlaces();
    // No frame has run since the first call, so namePlaceСache can't stop this one yet; the
    // running lookup must. The call after finish() is stopped by the remembered name instead.
    search->SearchPlaces();
    ASSERT_TRUE(finish());
    search->SearchPlaces();
    EXPECT_EQ(server.receivedCount(), 1u);
}

TEST_F(SearchPlaceTest, AFailedLookupIsNotRememberedSoItCanBeRetried) {
    handler = [](int n, const httplib::Request&, httplib::Response& res) {
        // Only the first request fails, so the second lookup of the same name can succeed.
        if (n == 1) {
            res.status = 503;
            res.set_content("busy", "text/plain");
            return;
        }
        res.set_content(kTwoMatches, "application/json");
    };
    ASSERT_TRUE(lookUp("Paris"));
    // The empty value is what lets the same name through the repeat rule on the next try.
    EXPECT_EQ(search->namePlaceСache, "");
    EXPECT_TRUE(results().empty());
    EXPECT_TRUE(Debug::CapturedContains("place search for \"Paris\" failed: HTTP 503"));

    ASSERT_TRUE(lookUp("Paris"));
    EXPECT_EQ(server.receivedCount(), 2u);
    EXPECT_EQ(results().size(), 2u);
    EXPECT_EQ(search->namePlaceСache, "Paris");
}

TEST_F(SearchPlaceTest, RepliesOfTheWrongShape) {
    struct Case {
        const char* name;
        const char* reply;
        bool accepted;  // the lookup counts as done and replaces the results
        // Labels expected after the lookup. A refused reply leaves the two seeded places; an
        // accepted one replaces them, even with an empty list.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"no matches", R"({"features": []})", true, {}},
        {"not json", "<html>gateway error</html>", false, {"Paris, France", "Paris, TX, USA"}},
        {"no features list", R"({"error": "quota"})", false, {"Paris, France", "Paris, TX, USA"}},
        {"bad features skipped",
         R"({"features": [
             {"geometry": {"coordinates": [1, 2]}, "properties": {"label": "Good"}},
             {"geometry": {"coordinates": [1]}, "properties": {"label": "One number"}},
             {"geometry": {"coordinates": ["1", "2"]}, "properties": {"label": "Texts"}},
             {"geometry": {"coordinates": [3, 4]}, "properties": {}},
             {"properties": {"label": "No geometry"}},
             42,
             {"geometry": {"coordinates": [5, 6]}, "properties": {"label": "Also good"}}]})",
         true,
         {"Good", "Also good"}},
        {"places off the globe skipped",
         R"({"features": [
             {"geometry": {"coordinates": [NaN, 40]}, "properties": {"label": "NaN"}},
             {"geometry": {"coordinates": [10, Infinity]}, "properties": {"label": "Infinite"}},
             {"geometry": {"coordinates": [1e300, 1]}, "properties": {"label": "Beyond single precision"}},
             {"geometry": {"coordinates": [-180.5, 0]}, "properties": {"label": "West of the world"}},
             {"geometry": {"coordinates": [0, 90.5]}, "properties": {"label": "Past the pole"}},
             {"geometry": {"coordinates": [-180, -90]}, "properties": {"label": "Corner"}},
             {"geometry": {"coordinates": [5, 6]}, "properties": {"label": "Also good"}}]})",
         true,
         {"Corner", "Also good"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no remembered name and with the two matches as old results, so a
        // refused reply can be told from one that cleared the list.
        search->namePlaceСache = "";
        ASSERT_TRUE(search->DataProcessing(kTwoMatches));
        // The callback captures its own copy of the text, so it doesn't depend on the loop
        // variable.
        const std::string reply = c.reply;
        handler = [reply](int, const httplib::Request&, httplib::Response& res) {
            res.set_content(reply, "application/json");
        };
        ASSERT_TRUE(lookUp(c.name));
        std::vector<std::string> labels;
        for (const auto& r : results()) labels.push_back(r.label);
        EXPECT_EQ(labels, c.labels);
        // A refused reply must not be remembered, though it came with HTTP 200, so the name can be
        // asked for again.
        EXPECT_EQ(search->namePlaceСache, c.accepted ? c.name : "");
    }
    // Still the results of the last case: index 0 is the corner at -180, -90, which counts as on
    // the globe, while -180.5 and 90.5 do not.
    EXPECT_EQ(results()[1].coordinates, Vector2(5, 6));
}

TEST_F(SearchPlaceTest, SetupMovesTheTileManagerOnTheSameObjectOnly) {
    // Latitude comes first here, the reverse of the coordinate pairs in the replies. Without a
    // manager the call only logs.
    search->SetupToTileManager(48.8566f, 2.3522f);
    EXPECT_TRUE(Debug::CapturedContains("place search: no TileManager on \"Search tool\""));

    // Any of the kit's managers will do.
    auto* manager = tool->AddComponent<Kartovel::Models::DynamicTileManager>();
    search->SetupToTileManager(48.8566f, 2.3522f);
    EXPECT_EQ(manager->Latitude, 48.8566f);
    EXPECT_EQ(manager->Longitude, 2.3522f);
}

}  // namespace
