// The pvp-bot summon in a small creature world: record limits, the ground search, several bots and the
// banner timing.
#include <cmath>

#include "controllers/HerdMemberRecord.h"
#include "tests/support/CreatureWorld.h"

namespace {

using namespace creaturetest;

// Gives each test a fresh world from CreatureWorld and links pvp to its brain. The base SetUp runs
// first, and the four sticker slots are then filled with null.
class PVPSummon : public CreatureWorld {
  protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        pvp->brain = brain;
        brain->stickers = {nullptr, nullptr, nullptr, nullptr};
    }
    // A bot record with one field replaced.
    void record(int field = -1, const std::string& value = "") {
        // A valid record has thirteen fields, indexed 0 to 12. Only the one named by field is
        // replaced; the default -1 leaves the record whole.
        pvp->pvpArrayScores = HerdMemberRecord::SplitFields("12|30|5|9|fluff|4|0|20|2|5|1|3|2");
        if (field >= 0) pvp->pvpArrayScores[field] = value;
        pvp->scoresPVPOwner = "ann";
    }
    int bots() const {
        int n = 0;
        // Objects already marked for destruction are skipped, so a bot on its way out is not
        // counted.
        for (auto& o : Engine::instance().objects())
            if (!o->destroyPending())
                if (EnemyMapAI* ai = o->GetComponent<EnemyMapAI>(); ai && ai->isPVP) ++n;
        return n;
    }
};

TEST_F(PVPSummon, OnMapGroundTheBotCarriesTheRecordAndItsOwner) {
    ground("map ground");
    record();
    pvp->spawnPVPEnemy();
    ASSERT_TRUE(pvp->enemyMapAI);
    EnemyMapAI* ai = pvp->enemyMapAI.get();
    EXPECT_TRUE(ai->isPVP);
    EXPECT_EQ(ai->animalNo, 12);
    EXPECT_EQ(ai->enemyLevel, 30);
    EXPECT_EQ(ai->enemyName, "fluff");
    EXPECT_EQ(ai->enemyNameOwner, "ann");
    EXPECT_EQ(ai->enemyLevelUp, 2);
    // Ground tagged as map accepts the first probe, so the search stops at one attempt.
    EXPECT_EQ(pvp->attempts, 1);
    const Vector3 at = pvp->enemyObj->transform()->position();
    EXPECT_LE(std::abs(at.x), 5);
    EXPECT_LE(std::abs(at.z), 5);
    EXPECT_NEAR(at.y, 0, 1e-4);
    EXPECT_EQ(pvp->enemyObj->transform()->parent(), nullptr);

    // A second summon leaves two bots.
    pvp->spawnPVPEnemy();
    EXPECT_EQ(bots(), 2);
}

TEST_F(PVPSummon, RecordFieldsOutOfRangeAreReplacedAndUnreadableOnesSummonNothing) {
    ground("landuse park");
    struct Case {
        int field;
        std::string value;
        bool placed;
        std::string becomes;
    };
    // The highest animal number the species table can serve. One past it is still readable, so the
    // summon goes ahead with animal 8 instead.
    const int last = static_cast<int>(species->animalAni.size()) - 1;
    const Case cases[] = {
        {0, std::to_string(last), true, std::to_string(last)},
        {0, std::to_string(last + 1), true, "8"},
        {5, "9", true, "3"},
        {5, "5", true, "5"},
        {10, "4", true, "1"},
        {1, "250", true, "100"},
        {9, "24", true, "1"},
        {12, "101", true, "100"},
        {1, "ten", false, "ten"},
        {0, "0", false, "0"},
        {5, "-2", false, "-2"},
        {9, "0", false, "0"},
        {11, "0", true, "0"},
        {6, "far", true, "far"},  // distance, health and animal colour are not the bot's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + "=" + c.value);
        // Bots from earlier cases stay in the world, so each case compares with the count just
        // before its own summon.
        const int before = bots();
        record(c.field, c.value);
        EXPECT_EQ(pvp->spawnPVPEnemy(), c.placed);
        EXPECT_EQ(bots(), before + (c.placed ? 1 : 0));
        // A replacement is written back into the record itself: level "250" reads "100"
        // afterwards. A refused field keeps its text.
        EXPECT_EQ(pvp->pvpArrayScores[c.field], c.becomes);
    }
}

TEST_F(PVPSummon, TheProbeDrawsXBeforeZ) {
    ground("map ground");
    record();
    // The first scripted draw must become x and the second z. With the order swapped the bot would
    // stand at x -3, z 1.5.
    Random::ScriptNext({1.5, -3, 90});
    ASSERT_TRUE(pvp->spawnPVPEnemy());
    const Vector3 at = pvp->enemyObj->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.z, -3.0f);
}

// A bot belongs to no tile: one the player walks away from before it is ever revealed goes as well.
TEST_F(PVPSummon, ABotNeverRevealedIsGoneOnceThePlayerHasLeftItBehind) {
    ground("map ground");
    record();
    ASSERT_TRUE(pvp->spawnPVPEnemy());
    EnemyMapAI* bot = pvp->enemyMapAI.get();
    // The reference turns false once the object is destroyed, whereas the raw bot pointer would
    // dangle.
    ObjectRef<GameObject> ref(bot->gameObject());
    player->transform()->setPosition(Vector3(0, 0, 60));
    tickFor(9.0);
    EXPECT_TRUE(ref);
    // Brings the total to 10.05 seconds, so removal falls between 9 and 10.05 seconds after the
    // player moved.
    tickFor(1.05);
    EXPECT_FALSE(ref);
}

TEST_F(PVPSummon, OnBuildingsOrWaterTheSearchEndsAfterTenProbes) {
    ground("Buildings block");
    record();
    EXPECT_FALSE(pvp->spawnPVPEnemy());
    EXPECT_EQ(pvp->attempts, 10);
    EXPECT_EQ(bots(), 0);
}

TEST_F(PVPSummon, ASecondBannerDoesNotExtendTheFirst) {
    pvp->defendGUIShow();
    tickFor(0.2);
    pvp->defendGUIShow();
    EXPECT_TRUE(pvp->defendShowing);
    // About 0.3 seconds after the first call the banner must be gone. Had the second call
    // restarted the timing, it would have run only 0.1 seconds and still be showing.
    tickFor(0.1);
    tick();
    EXPECT_FALSE(pvp->defendShowing);
}

}  // namespace
