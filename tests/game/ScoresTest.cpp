// The high-score screen in the map scene at 960 x 640 (ws = hs = 2): the list request with its backup,
// pages, untrusted rows, the submit and its lock, the alpha clamp and the summon dialog.
#include <atomic>
#include <chrono>
#include <thread>

#include "controllers/HerdMemberRecord.h"
#include "creatures/PVP.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/platform/SystemInfo.h"
#include "services/Scores.h"
#include "tests/game/BrainScreenFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using namespace braintest;

const std::string kPrimary = "http://scores.example.com/highScores/scoresKORU.php?";
const std::string kBackup = "http://scores-backup.example.net/highScores/scoresKORU.php?";
// A bot record of 13 fields, 24 characters long.
const std::string kBot = "12|30|5|9|Fluff|4|0|20|2|5|1|3|2";

// Each row ends with a comma, so n = 0 gives an empty string. rowsOf(2) is
// "1/2/3/4/player1/,2/2/3/4/player2/,": four levels with spirit first, then the name, then the
// alpha record, which may be empty. The numbered names let a test tell which page is drawn.
std::string rowsOf(int n, const std::string& alpha = "") {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + "/2/3/4/player" + std::to_string(i) + "/" + alpha + ",";
    return s;
}

class ScoresScreen : public BrainScreen {
  protected:
    Scores* scores() const { return brain->scores.get(); }

    // The map, then the HUD's scores button.
    void open(const std::string& herd = kSixHerd) {
        // The tick draws the HUD first, since the tap needs a scores button to aim at. A failed
        // ASSERT below leaves only open(), so the calling test would still run on.
        start(herd);
        tick();
        tap(button("scores"));
        ASSERT_EQ(brain->guiStatus, 6);
        ASSERT_NE(scores(), nullptr);
    }
    void setLevels(int s, int i, int c, int m) {
        staticV::spiritLevel = s;
        staticV::insightLevel = i;
        staticV::combatLevel = c;
        staticV::medicineLevel = m;
    }
    size_t requestsTo(const std::string& url) const { return net->countFor(url); }
};

TEST_F(ScoresScreen, OpensWithTheListPagesTenRowsAndClosesBackToTheMap) {
    net->onUrl(kPrimary, ScriptedTransport::Ok(rowsOf(50), 1.0));
    open();
    ASSERT_EQ(net->requests().back().url, kPrimary);
    EXPECT_EQ(net->requests().back().method, "POST");
    EXPECT_EQ(net->requests().back().fields, (HttpForm{{"limit", "50"}}));
    EXPECT_TRUE(drawn().contains("loading..")) << drawn().describe();

    tickFor(1.0);
    EXPECT_FALSE(drawn().contains("loading.."));
    EXPECT_EQ(scores()->rows.size(), 50u);
    // forLoopAmount is the number of rows on the page shown. Pages count from 0, so 50 rows at ten
    // a page end on page 4.
    EXPECT_EQ(scores()->forLoopAmount, 10);
    EXPECT_EQ(scores()->pageNumberMax, 4);
    // Frames, columns and the first row.
    EXPECT_EQ(drawn().withStyle("pixelFrame")[0]->rect, Rect(40, 36, 860, 48));
    EXPECT_EQ(drawn().withStyle("pixelFrame")[1]->rect, Rect(0, 80, 44, 400));
    const GUIDrawItem* insight = drawn().find("insight");
    ASSERT_NE(insight, nullptr);
    EXPECT_EQ(insight->rect, Rect(140, 40, 100, 40));
    EXPECT_EQ(insight->textColor, Color::FromBytes(0, 255, 255));
    const GUIDrawItem* first = drawn().find("player1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect, Rect(440, 80, 420, 40));
    EXPECT_EQ(first->textColor, Color::white());
    EXPECT_TRUE(drawn().contains("10"));
    EXPECT_FALSE(drawn().contains("player11"));
    EXPECT_EQ(button("arrowU"), nullptr);
    ASSERT_NE(button("arrowD"), nullptr);
    EXPECT_EQ(button("arrowD")->rect, Rect(900, 420, 60, 60));

    tap(button("arrowD"));
    EXPECT_EQ(scores()->scoresPositions, 10);
    EXPECT_TRUE(drawn().contains("player11"));
    EXPECT_EQ(played(0), 2);
    tap(button("arrowU"));
    EXPECT_EQ(scores()->scoresPositions, 0);
    // From the last page the down arrow wraps to the first.
    for (int i = 0; i < 4; ++i) tap(button("arrowD"));
    EXPECT_TRUE(drawn().contains("player50"));
    tap(button("arrowD"));
    EXPECT_EQ(scores()->pageNumber, 0);

    tap(button("close"));
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(played(1), 1);
    // Reopening shows the same list without asking again.
    tap(button("scores"));
    // The count is still 1 after the second opening, so the rows were kept while the screen was
    // closed.
    EXPECT_EQ(requestsTo(kPrimary), 1u);
    EXPECT_TRUE(drawn().contains("player1"));
}

TEST_F(ScoresScreen, ARowCountThatIsAMultipleOfTenHasNoEmptyLastPage) {
    struct Case {
        int rows;
        int lastPage;
        bool down;
    };
    // For a list with rows the last page is (rows - 1) / 10: 10 rows give 0, 11 give 1 and 20
    // still give 1, where rows / 10 would add a blank page. No rows give page 0 with nothing on
    // it.
    for (Case c : {Case{0, 0, false}, Case{10, 0, false}, Case{11, 1, true}, Case{20, 1, true}}) {
        SCOPED_TRACE(c.rows);
        Scores s;
        s.applyList(rowsOf(c.rows));
        EXPECT_EQ(s.pageNumberMax, c.lastPage);
        EXPECT_EQ(s.rows.size() > 10, c.down);
        s.pageNumber = s.pageNumberMax;
        // The row count of a page is worked out from pageNumber, so the page must be set first. On
        // the last page 11 rows leave 11 - 10 = 1, and 20 leave 10.
        s.setPositions();
        EXPECT_EQ(s.forLoopAmount, c.rows == 0 ? 0 : c.rows - 10 * c.lastPage);
    }
}

TEST_F(ScoresScreen, AFailedListTriesTheBackupOnceAfterFiveSecondsAndKeepsIt) {
    net->onUrl(kPrimary, ScriptedTransport::Failure("Could not resolve host"));
    net->onUrl(kBackup, ScriptedTransport::Ok(rowsOf(3)));
    open();
    tick();
    EXPECT_EQ(scores()->Score, "Error");
    EXPECT_TRUE(drawn().contains("loading.."));
    // 4.8 s and then 0.4 s more put the checks on either side of the five-second wait: no backup
    // request just before it, one just after.
    tickFor(4.8);
    EXPECT_EQ(requestsTo(kBackup), 0u);
    tickFor(0.4);
    EXPECT_EQ(requestsTo(kBackup), 1u);
    tick(2);
    EXPECT_EQ(scores()->rows.size(), 3u);
    // ScoreUrl itself is switched, so code that reads it later gets the backup. The primary count
    // stays at 1 because the failed address is not asked again.
    EXPECT_EQ(scores()->ScoreUrl, kBackup);
    EXPECT_EQ(requestsTo(kPrimary), 1u);
}

TEST_F(ScoresScreen, RowsThatDoNotParseAreDroppedNamesAreFilteredAndPvpButtonsFollowTheRecordLength) {
    // rec23 and rec62 are one character outside the lengths that get a pvp button, while the 24
    // y's and rec61 lie on the two ends. rec61 only lengthens the last field of kBot with ones, so
    // it still has 13 fields.
    const std::string rec23(23, 'x'), rec61 = kBot + std::string(61 - kBot.size(), '1'), rec62(62, 'x');
    const std::string reply = "a/b/c/d/Broken/," + std::string("1/2/3/4/idiot/") + rec23 + ",2/2/2/2/ann/" +
                              kBot + ",3/3/3/3/Bo/" + std::string(24, 'y') + ",4/4/4/4/Cy/" + rec61 +
                              ",5/5/5/5/Di/" + rec62 + ",6/6/6,";
    net->onUrl(kPrimary, ScriptedTransport::Ok(reply));
    open();
    tick(2);
    // Seven rows come in. "a/b/c/d" holds no numbers and "6/6/6" has too few fields, so five stay.
    // The row with the filtered name is kept under another name and still takes its place in the
    // list.
    ASSERT_EQ(scores()->rows.size(), 5u) << drawn().describe();
    EXPECT_FALSE(drawn().contains("Broken"));
    EXPECT_FALSE(drawn().contains("idiot"));
    EXPECT_NE(scores()->rows[0].name, "idiot");
    EXPECT_TRUE(drawn().contains("ann"));
    auto pvpButtons = drawn().withStyle("pvp");
    ASSERT_EQ(pvpButtons.size(), 3u) << drawn().describe();
    EXPECT_EQ(pvpButtons[0]->rect, Rect(960 - 110, 80 + 40, 40, 40));

    // 24 characters but not 13 fields: the button shows and opens nothing.
    tap(pvpButtons[1]);
    EXPECT_FALSE(scores()->showPVPGUI);
    tap(drawn().withStyle("pvp")[0]);
    EXPECT_TRUE(scores()->showPVPGUI);
    EXPECT_EQ(brain->pvp->scoresPVPOwner, "ann");
    EXPECT_EQ(brain->pvp->pvpArrayScores.size(), 13u);
    EXPECT_EQ(brain->pvp->pvpArrayScores[4], "fluff");
}

TEST_F(ScoresScreen, SubmitSendsTheFormOnceLevelsChangedThenLocksForThirtySeconds) {
    // Replies are used up in order, one per request to this address: the list, the submit, then
    // the reload. The reload has one row more, which shows that the new list was taken.
    net->onUrl(kPrimary, std::vector<ScriptedTransport::Reply>{ScriptedTransport::Ok(rowsOf(2)),
                                                               ScriptedTransport::Ok("done"),
                                                               ScriptedTransport::Ok(rowsOf(3))});
    staticV::playerName = "Robin";
    setLevels(2, 3, 4, 5);
    open();
    tick(2);
    EXPECT_EQ(scores()->inputField, "Robin");
    ASSERT_NE(drawn().findStyle("accept"), nullptr);
    EXPECT_TRUE(drawn().contains("( submit scores) "));
    ASSERT_NE(button("blank"), nullptr);
    EXPECT_EQ(button("blank")->rect, Rect(640, 540, 80, 90));

    const std::string alpha = brain->herdStringArrayAll[0];
    tap(button("blank"));
    // The submit, then at once the reload after its "done".
    ASSERT_EQ(net->requests().size(), 3u);
    // Entry 0 is the first list request and entry 2 the reload. The form is compared as a whole,
    // so the order of its fields counts too, and the name goes out in lower case.
    const auto& sent = net->requests()[1];
    EXPECT_EQ(sent.fields, (HttpForm{{"device", SystemInfo::deviceModel()},
                                     {"uid", SystemInfo::deviceUniqueIdentifier()},
                                     {"name", "robin"},
                                     {"spirit", "2"},
                                     {"insight", "3"},
                                     {"combat", "4"},
                                     {"medicine", "5"},
                                     {"pvp", alpha}}));
    EXPECT_EQ(scores()->submitStatus, "( done )");
    tick(2);
    EXPECT_EQ(scores()->rows.size(), 3u);
    EXPECT_EQ(button("blank"), nullptr);
    // The form carries the device identifier, so the log is searched to make sure that no line
    // repeats it.
    for (const std::string& line : Debug::Captured())
        EXPECT_EQ(line.find(SystemInfo::deviceUniqueIdentifier()), std::string::npos) << line;

    // The lock runs out, but nothing changed: still no button; a new level brings it back.
    tickFor(31);
    EXPECT_EQ(button("blank"), nullptr);
    staticV::medicineLevel = 6;
    tick();
    EXPECT_NE(button("blank"), nullptr);
}

TEST_F(ScoresScreen, ALevelBelowTwoSendsNothingAndAMissingNameOffersNoSubmit) {
    net->onUrl(kPrimary, ScriptedTransport::Ok(rowsOf(2)));
    // Only spirit is below 2; three skills at 3 do not make up for it.
    setLevels(1, 3, 3, 3);
    staticV::playerName = "Robin";
    open();
    tick(2);
    tap(button("blank"));
    EXPECT_EQ(scores()->submitStatus, "( level too low )");
    EXPECT_EQ(net->requests().size(), 1u);
    EXPECT_EQ(button("blank"), nullptr);

    // All three names are cleared so that none of them can fill the field. getName() is called
    // directly because the screen is already open.
    staticV::playerName = staticV::herdName = staticV::alphaName = "";
    scores()->getName();
    tick(2);
    EXPECT_EQ(scores()->inputField, "your name");
    EXPECT_NE(drawn().findStyle("deny"), nullptr);
    EXPECT_TRUE(drawn().contains("( <-- enter name )"));
}

TEST_F(ScoresScreen, AfterBrowsingTheHerdTheSubmitChecksTheAlphaAndLeavesTheOtherMembers) {
    net->onUrl(kPrimary, ScriptedTransport::Ok(rowsOf(2)));
    staticV::playerName = "Robin";
    setLevels(2, 2, 2, 2);
    // The first record is swapped for one whose sixth field is 7, above its top of 3; the substr
    // from the first "/" keeps the other members as they were.
    const std::string herd = "8|1|0|0||7|0|5|1|4|0|0|1" + kSixHerd.substr(kSixHerd.find('/'));
    start(herd);
    const std::vector<std::string> members = brain->herdStringArrayAll;
    // Browse to member 3, close the herd screen, open the scores and submit.
    tick();
    tap(button("herd"));
    tickFor(0.3);
    // The selection counts from 1: two swipes go from member 1 to member 3, which is members[2]
    // below.
    brain->herdSwipe(0);
    brain->herdSwipe(0);
    ASSERT_EQ(brain->herdNoSelected, 3);
    tap(button("close"));
    ASSERT_EQ(brain->guiStatus, 2);
    tap(button("scores"));
    tick(2);
    tap(button("blank"));

    const std::string checked = "8|1|0|0||3|0|5|1|4|0|0|1";
    const auto& fields = net->requests()[1].fields;
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[7].second, checked);
    std::vector<std::string> expected = members;
    expected[0] = checked;
    EXPECT_EQ(brain->herdStringArrayAll, expected);
    EXPECT_EQ(staticV::herdsString, HerdMemberRecord::JoinHerd(expected));
    // The alpha's live values follow the record, and the viewed member is still the one parsed.
    EXPECT_EQ(staticV::alphaIV, 3);
    EXPECT_EQ(brain->herdStringArray, HerdMemberRecord::SplitFields(members[2]));
}

TEST_F(ScoresScreen, TheAlphaCheckBringsLowHighAndUnreadableFieldsIntoRange) {
    open();
    // The first record is in range and must come back unchanged. Some numbers go to a bound, as
    // 250 to 100 and -4 to 0, but a species of 0 or 99 falls back to 8. Text in a number field
    // becomes 1, and 9.5 is cut to 9.
    const struct {
        const char *record, *checked;
    } cases[] = {
        {"8|1|0|0||3|0|5|1|4|0|0|1", "8|1|0|0||3|0|5|1|4|0|0|1"},
        {"0|1|0|0||-2|0|5|x|4|-1|0|1", "8|1|0|0||1|0|5|1|4|0|0|1"},
        {"99|250|12000|-4|Rex|9|-50|1500|30|0|999|24|101", "8|100|9999|0|Rex|3|0|999|1|1|1|1|100"},
        {"8|lvl|0|0||3|0|9.5|1|4|0|-3|-1", "8|1|0|0||3|0|9|1|4|0|0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // The record goes straight into the array, and checkAlpha() must write its result both
        // there and into the joined herdsString.
        brain->herdStringArrayAll[0] = c.record;
        scores()->checkAlpha();
        EXPECT_EQ(brain->herdStringArrayAll[0], c.checked);
        EXPECT_EQ(HerdMemberRecord::SplitHerd(staticV::herdsString)[0], brain->herdStringArrayAll[0]);
    }
}

TEST_F(ScoresScreen, TheSummonTakesFiveEnergyAndClosesWithLessItOffersTheAdvert) {
    net->onUrl(kPrimary, ScriptedTransport::Ok("2/2/2/2/ann/" + kBot + ","));
    open();
    staticV::spiritEnergy = 4;
    tick(2);
    tap(drawn().withStyle("pvp")[0]);
    ASSERT_TRUE(scores()->showPVPGUI);
    EXPECT_EQ(button("close"), nullptr);
    EXPECT_TRUE(drawn().contains("(support)"));
    EXPECT_NE(drawn().findContaining("not enough spirit energy"), nullptr);
    // The advert relay refills the energy; the dialog stays open and then offers the summon.
    tap(button("accept"));
    EXPECT_TRUE(scores()->showPVPGUI);

    staticV::spiritEnergy = 5;
    tick();
    EXPECT_NE(drawn().findContaining("ann's alpha spirit will appear"), nullptr);
    const int confirms = played(9);
    tap(button("accept"));
    EXPECT_EQ(staticV::spiritEnergy, 0);
    EXPECT_FALSE(scores()->showPVPGUI);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(played(9), confirms + 1);

    // The deny button only closes the dialog.
    tap(button("scores"));
    tap(drawn().withStyle("pvp")[0]);
    tap(button("deny"));
    EXPECT_FALSE(scores()->showPVPGUI);
    EXPECT_EQ(brain->guiStatus, 6);
}

TEST_F(ScoresScreen, TheSummonIsPaidOnlyWhenABotAppears) {
    // A record that summons nothing (species 0), then a good one.
    const std::string refused = "0|30|5|9|Fluff|4|0|20|2|5|1|3|2";
    net->onUrl(kPrimary, ScriptedTransport::Ok("2/2/2/2/ann/" + refused + ",2/2/2/2/bob/" + kBot + ","));
    open();
    staticV::spiritEnergy = 7;
    tick(2);
    // One full round for the given button: open the dialog, accept, and come back to the list so
    // that the next call can start. Accepting leaves for the map even when nothing appears, so
    // only the energy and enemyObj tell whether the summon worked.
    auto summon = [&](size_t row) {
        tap(drawn().withStyle("pvp")[row]);
        ASSERT_TRUE(scores()->showPVPGUI);
        tap(button("accept"));
        EXPECT_EQ(brain->guiStatus, 2);
        tap(button("scores"));
    };
    const GameObject* before = brain->pvp->enemyObj.get();
    summon(0);
    EXPECT_EQ(staticV::spiritEnergy, 7);
    EXPECT_EQ(brain->pvp->enemyObj.get(), before);

    // Probes that find no ground: turned upside down they point at the sky.
    Transform* probe = brain->pvp->transform();
    // Half a turn about x turns down into up. The rotation is put back right after the summon, or
    // the last one would find no ground either.
    probe->localRotation = Quaternion::Euler(180, 0, 0);
    summon(1);
    probe->localRotation = Quaternion::identity();
    EXPECT_EQ(staticV::spiritEnergy, 7);
    EXPECT_EQ(brain->pvp->enemyObj.get(), before);

    summon(1);
    EXPECT_EQ(staticV::spiritEnergy, 2);
    EXPECT_NE(brain->pvp->enemyObj.get(), nullptr);
}

TEST_F(ScoresScreen, ARealLocalServerAnswersTheListRequest) {
    Http::setTransport(nullptr);
    LocalHttpServer server;
    // The path is registered without the "?" that ends the address. Only a form field limit of 50
    // gets the good row; any other request gets "bad,", so the row's arrival proves that the field
    // was sent.
    server.post("/highScores/scoresKORU.php", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("limit") == "50" ? "7/6/5/4/Real/," : "bad,", "text/plain");
    });
    ASSERT_TRUE(server.start());
    // Must come before AddComponent: ScoreUrl is expected to hold this address right after the
    // component is made.
    ASSERT_TRUE(Settings::Set("server.scoresPrimary", server.baseUrl()));
    GameObject* o = GameObject::Create("Scores");
    Scores* s = o->AddComponent<Scores>();
    ASSERT_EQ(s->ScoreUrl, server.url("/highScores/scoresKORU.php?"));
    s->StartCoroutine(s->GetScore(1));
    // The answer comes in real time, so each round sleeps a millisecond, for up to 5000 rounds or
    // about five seconds. The game clock moves at most 5000 x 0.0001 = 0.5 s, too little for the
    // five-second wait before the backup.
    for (int i = 0; i < 5000 && s->rows.empty() && s->Score != "Error"; ++i) {
        Engine::instance().tick(0.0001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(s->rows.size(), 1u) << s->Score;
    EXPECT_EQ(s->rows[0].spirit, 7);
    EXPECT_EQ(s->rows[0].name, "Real");
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "POST");
}

}  // namespace
