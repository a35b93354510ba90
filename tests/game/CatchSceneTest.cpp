// The headless run of tests/data/catch.input as the app makes it (seed 70, the default frame time, a
// new player's first herd, the input script): a fight on the Manhattan map, the catch with one flick,
// and the herd one larger in the saved store.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "controllers/HerdMemberRecord.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/ThrowBall.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "services/SaveLoad.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;
using R = HerdMemberRecord;

// The saved herd as the store's file holds it.
std::vector<std::string> savedHerd() {
    std::ifstream in(PlayerPrefs::File(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> values;
    std::string error;
    // A store that cannot be decoded gives an empty herd, which the size check in the test then
    // reports.
    if (!PlayerPrefs::Decode(text, values, error)) return {};
    std::string herd = values[SaveLoad::keyOf(1)];
    // The search goes on one character further, just past the "|" put in. Two pairs in a row, as
    // an empty field leaves them, are therefore both replaced: "3{}{}5" becomes "3||5".
    for (size_t at = herd.find("{}"); at != std::string::npos; at = herd.find("{}", at + 1))
        herd.replace(at, 2, "|");
    return R::SplitHerd(herd);
}

class CatchScene : public BrainScene {};

TEST_F(CatchScene, TheCatchScriptFightsCatchesWithOneFlickAndStoresTheHerdOneLarger) {
    playScript("catch.input");

    runUntil(12.6);
    ASSERT_EQ(brain->guiStatus, 3) << "no catch: the fight or its escape roll went another way";
    EnemyMapAI* caught = brain->enemyMapAIDefeated.get();
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(brain->messageStatus, 5);
    EXPECT_EQ(brain->throwBall->target.get(), caught->transform());
    const auto screens = traced("screen");
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens[screens.size() - 3].second, "-1 none");
    EXPECT_EQ(screens.back().second, "3 catch");
    EXPECT_NEAR(screens.back().first - screens[screens.size() - 3].first, 3.0, 0.02);
    const int species = caught->animalNo, level = caught->enemyLevel, stars = caught->enemyIV;

    runUntil(15.75);
    EXPECT_TRUE(brain->throwBall->hitTarget) << "the flick missed";
    EXPECT_EQ(brain->catchChances, 2);

    runUntil(18.75);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->herdSize, 2);
    const std::vector<std::string> herd = savedHerd();
    ASSERT_EQ(herd.size(), 2u);
    const std::vector<std::string> alpha = R::SplitFields(herd[0]);
    EXPECT_EQ(R::Int(alpha, R::Captures), 1);
    EXPECT_EQ(R::Int(alpha, R::Victories), 1);
    const std::vector<std::string> member = R::SplitFields(herd[1]);
    EXPECT_EQ(R::Int(member, R::Species), species);
    EXPECT_EQ(R::Int(member, R::Level), level);
    EXPECT_EQ(R::Int(member, R::Stars), stars);
    EXPECT_EQ(R::Text(member, R::Nickname), "");
}

}  // namespace
