/*
 * Checks how the game's progress travels between the staticV fields and the PlayerPrefs store
 * through SaveLoad. Going out, crypt writes one indexed value and saveOther writes the two names;
 * coming back, encrypt reads one value and loadGame reads the whole save, holds numbers to their
 * ranges and passes names through the Censor. Since the fields are global, a test must reset or
 * overwrite them between storing and loading, or it would only see what it had set itself. Each
 * test works on its own store file in a temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace fs = std::filesystem;

namespace {

// The numeric saved values and the field each one holds.
int& fieldOf(int index) {
    // Maps an index to the address of its global, so tests can set and read a value by number.
    // Index 1 is the herd text and 14 is not in use; at() throws for both.
    static const std::map<int, int*> fields = {
        {2, &staticV::herdMax},      {3, &staticV::spiritEnergy},    {4, &staticV::spiritEnergyMax},
        {5, &staticV::spiritXP},     {6, &staticV::spiritLevel},     {7, &staticV::insightXP},
        {8, &staticV::insightLevel}, {9, &staticV::combatXP},        {10, &staticV::combatLevel},
        {11, &staticV::medicineXP},  {12, &staticV::medicineLevel},  {13, &staticV::volumeStatus},
        {15, &staticV::bloom},       {16, &staticV::ssao},           {17, &staticV::dof},
        {18, &staticV::aa},          {19, &staticV::tutorialStatus},
    };
    return *fields.at(index);
}
// Must list the same indices as the two maps around it, since a lookup of a missing one throws.
const std::vector<int> kNumberIndices = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19};
// A value of each index inside its range and unlike its initial value, so a load shows.
int markerOf(int index) {
    // The ranges depend on the levels, so the markers must fit together. Spirit experience 15, for
    // example, is allowed because spirit level 6 needs 6 x 10 = 60. Change a level here and its
    // experience may be cut on loading.
    static const std::map<int, int> markers = {{2, 12}, {3, 7},  {4, 13},  {5, 15},  {6, 6},   {7, 17},
                                               {8, 8},  {9, 19}, {10, 10}, {11, 21}, {12, 12}, {13, 1},
                                               {15, 2}, {16, 2}, {17, 1},  {18, 1},  {19, 1}};
    return markers.at(index);
}

// One herd record: thirteen fields, twelve separators.
const std::string kRecord = "12|7|3|41|Rex|4|120|38.5|9|2|0|1|5";

// Owns the temporary directory and points at the two components under test. The engine owns those
// components, so the pointers are valid only until the next Engine::reset().
class SaveLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Engine, globals, log and random numbers outlive a single test, so all are put back here
        // before anything is created.
        Engine::reset();
        staticV::resetForTests();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Random::InitState(3);
        Random::ClearScript();
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-saveload-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so the path may be copied to dir
        // only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        PlayerPrefs::Open(dir / "prefs.store");
        makeComponents();
    }
    void TearDown() override {
        staticV::resetForTests();
        std::error_code ec;
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        fs::remove_all(dir, ec);
    }
    // Kept apart from SetUp because a test that resets the engine halfway must build the
    // components again.
    void makeComponents() {
        auto* go = GameObject::Create("saver");
        censor = go->AddComponent<Censor>();
        sl = go->AddComponent<SaveLoad>();
        sl->censor = censor;
    }
    // A whole saved game as the game writes it.
    void writeFullSave() {
        // Two records joined by a slash. The fields keep these values afterwards, so a test resets
        // staticV before it loads.
        staticV::herdsString = kRecord + "/" + kRecord;
        for (int n : kNumberIndices) fieldOf(n) = markerOf(n);
        staticV::herdName = "herd of foxes";
        staticV::playerName = "robin";
        sl->crypt(1);
        for (int n : kNumberIndices) sl->crypt(n);
        sl->saveOther();
    }
    // The raw text as it lies in the store. The fallback contains characters that no scrambled
    // number has, so a missing key cannot pass for a value.
    static std::string stored(int index) { return PlayerPrefs::GetString(SaveLoad::keyOf(index), "<none>"); }

    fs::path dir;
    Censor* censor = nullptr;
    SaveLoad* sl = nullptr;
};

TEST_F(SaveLoadTest, NumbersRoundTripAsLettersOnly) {
    for (int v : {0, 7, 10, 99, 1234567890, INT_MAX, INT_MIN, -1, -42}) {
        SCOPED_TRACE(v);
        staticV::spiritEnergy = v;
        sl->crypt(3);
        std::string text = stored(3);
        // Only a leading minus stays readable; it is cut off here so the rest can be checked as
        // pure letters.
        std::string letters = v < 0 ? text.substr(1) : text;
        if (v < 0) {
            EXPECT_EQ(text[0], '-');
        }
        EXPECT_FALSE(letters.empty());
        EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << text;
        // Decodes the text directly and not through encrypt, which would hold extremes such as
        // INT_MAX to the energy range.
        EXPECT_EQ(SaveLoad::parseInt32(SaveLoad::unscramble(text)), v);
    }
    // Loaded, a value inside its range comes back unchanged.
    staticV::spiritEnergy = 7;
    sl->crypt(3);
    // Any value other than 7 would do: it shows that the load really overwrites the field.
    staticV::spiritEnergy = 555;
    sl->encrypt(3);
    EXPECT_EQ(staticV::spiritEnergy, 7);
}

TEST_F(SaveLoadTest, EveryIndexHasItsOwnKeyAndField) {
    std::set<std::string> keys;
    keys.insert(SaveLoad::kHerdNameKey);
    keys.insert(SaveLoad::kPlayerNameKey);
    keys.insert(SaveLoad::keyOf(1));
    for (int n : kNumberIndices) keys.insert(SaveLoad::keyOf(n));
    // Seventeen numbers, the herd text and two names make twenty keys. Two indices sharing a key
    // would shrink the set.
    EXPECT_EQ(keys.size(), kNumberIndices.size() + 3);
    for (const std::string& k : keys) {
        EXPECT_GE(k.size(), 11u) << k;
        EXPECT_LE(k.size(), 16u) << k;
        EXPECT_EQ(k.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << k;
    }
    // An index without a saved value yields an empty key, which callers can tell from a real one.
    for (int n : {0, 14, 20, -1}) EXPECT_EQ(SaveLoad::keyOf(n), "") << n;

    for (int n : kNumberIndices) fieldOf(n) = markerOf(n);
    // All fields are set before the first store and all are loaded after the reset, so a value
    // written over another's key would show up.
    for (int n : kNumberIndices) sl->crypt(n);
    staticV::resetForTests();
    for (int n : kNumberIndices) sl->encrypt(n);
    for (int n : kNumberIndices) EXPECT_EQ(fieldOf(n), markerOf(n)) << n;
}

// Later builds must read the saves of earlier ones: these texts are the format.
TEST_F(SaveLoadTest, StoredFormatIsStable) {
    staticV::spiritEnergy = 1234567890;
    staticV::spiritXP = -305;
    staticV::herdsString = "1|2";
    staticV::herdName = "foxes";
    staticV::playerName = "robin";
    sl->crypt(3);
    sl->crypt(5);
    sl->crypt(1);
    sl->saveOther();
    std::map<std::string, std::string> expected = {
        {"fenwispsave01", "1{}2"},      {"fenwispsave03", "quivexarjufenwikolyaharzo"},
        {"fenwispsave05", "-xarzofen"}, {"fenwispherdname", "foxes"},
        {"fenwispplayer", "robin"},
    };
    // Compares the whole store, so an extra key fails as much as a changed text. The minus of -305
    // stays in front, and the herd text only has its separator replaced.
    EXPECT_EQ(PlayerPrefs::Values(), expected);
}

// Numbers are stored without separators between the letter groups, so decoding works only if no
// group can be found at a wrong place. These checks must hold for whatever groups the table
// contains.
TEST_F(SaveLoadTest, LetterGroupsDecodeUnambiguously) {
    const auto& groups = SaveLoad::kDigitGroups;
    for (const std::string g : groups) {
        EXPECT_GE(g.size(), 2u) << g;
        EXPECT_LE(g.size(), 3u) << g;
        EXPECT_EQ(g.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << g;
    }
    for (const std::string a : groups) {
        for (const std::string g : groups)
            if (g != a) {
                // If one group lay inside another, replacing the shorter would break up the
                // longer.
                EXPECT_EQ(a.find(g), std::string::npos) << g << " inside " << a;
            }
        for (const std::string b : groups) {
            // In two adjacent groups a group may only stand where one of them starts.
            const std::string ab = a + b;
            for (const std::string g : groups)
                for (size_t at = ab.find(g); at != std::string::npos; at = ab.find(g, at + 1))
                    EXPECT_TRUE((at == 0 && g == a) || (at == a.size() && g == b))
                        << g << " across " << a << "|" << b;
        }
    }
    // Three groups cannot hide a fourth: a group spanning three would need a middle shorter than two.
    for (int i = 0; i < 1000; ++i) {
        std::string digits = std::to_string(i);
        // Also tries a leading zero and a minus, as scrambling works on the text and must not
        // normalise it: "07" has to come back as "07".
        for (const std::string& d : {digits, "0" + digits, "-" + digits})
            EXPECT_EQ(SaveLoad::unscramble(SaveLoad::scramble(d)), d);
    }
}

TEST_F(SaveLoadTest, HerdTextRoundTripsWithItsSeparatorsEscaped) {
    staticV::herdsString = kRecord;
    sl->crypt(1);
    std::string text = stored(1);
    EXPECT_EQ(text.find('|'), std::string::npos);
    size_t escapes = 0;
    // Moves on by the two characters of the escape, so each one is counted once.
    for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2)) ++escapes;
    EXPECT_EQ(escapes, 12u);
    EXPECT_EQ(text, "12{}7{}3{}41{}Rex{}4{}120{}38.5{}9{}2{}0{}1{}5") << "digits are not scrambled";

    staticV::herdsString = "";
    sl->encrypt(1);
    EXPECT_EQ(staticV::herdsString, kRecord);
}

TEST_F(SaveLoadTest, EveryStoreSavesTheStoreOnce) {
    int saves = PlayerPrefs::SaveCount();
    sl->crypt(1);
    sl->crypt(3);
    for (int n = 5; n <= 12; ++n) sl->crypt(n);  // a skill gain: eight values, eight saves
    sl->saveOther();
    // One save for the herd, one for energy, eight for the skills and one for both names together:
    // 1 + 1 + 8 + 1 = 11.
    EXPECT_EQ(PlayerPrefs::SaveCount(), saves + 11);
}

TEST_F(SaveLoadTest, IndicesOutsideTheMapWriteNothingButStillSave) {
    staticV::herdsString = kRecord;
    for (int n : {0, 14, 20, -1, 100}) {
        SCOPED_TRACE(n);
        int saves = PlayerPrefs::SaveCount();
        sl->crypt(n);
        EXPECT_TRUE(PlayerPrefs::Values().empty());
        // The save at the end of crypt runs whether or not the index was known, so the count rises
        // though no key appears.
        EXPECT_EQ(PlayerPrefs::SaveCount(), saves + 1);
    }
    writeFullSave();
    staticV::resetForTests();
    // The store is full at this point, so the unchanged fields prove that unknown indices load
    // nothing, not that there was nothing to load.
    for (int n : {0, 14, 20, -1}) sl->encrypt(n);
    EXPECT_EQ(staticV::herdsString, "");
    EXPECT_EQ(staticV::spiritEnergy, 10);
}

TEST_F(SaveLoadTest, LoadGameReadsTheWholeSaveAndFiltersTheNames) {
    writeFullSave();
    // Written straight into the store, because the filter is tested on loading.
    PlayerPrefs::SetString(SaveLoad::kPlayerNameKey, "AdminRobin");
    PlayerPrefs::SetString(SaveLoad::kHerdNameKey, "Herd Of FOXES");
    staticV::resetForTests();

    // Fixes the filter's random draws, so the word that replaces the refused player name is always
    // "growl". The herd name is accepted and only put into lower case.
    Random::ScriptNext({0, 3});
    sl->loadGame();
    EXPECT_EQ(staticV::herdsString, kRecord + "/" + kRecord);
    for (int n : kNumberIndices) EXPECT_EQ(fieldOf(n), markerOf(n)) << n;  // index 4 too, though never stored
    EXPECT_EQ(staticV::herdName, "herd of foxes");
    EXPECT_EQ(staticV::playerName, "growl");
    EXPECT_EQ(PlayerPrefs::GetString(SaveLoad::kPlayerNameKey), "AdminRobin") << "changed only by saveOther";
    EXPECT_FALSE(Debug::CapturedContains("no herd save"));
}

TEST_F(SaveLoadTest, LoadGameWithoutHerdLoadsNothingElse) {
    writeFullSave();
    // The herd text decides whether a save exists. Without it loadGame logs one line and stops,
    // even though all other values are still there.
    PlayerPrefs::DeleteKey(SaveLoad::keyOf(1));
    staticV::resetForTests();
    // The filter draws random numbers when it replaces a name, so an unchanged count is a sign
    // that it was not reached.
    uint64_t draws = Random::DrawCount();
    Debug::ClearCaptured();

    sl->loadGame();
    EXPECT_EQ(Debug::Captured(), std::vector<std::string>{"no herd save"});
    EXPECT_EQ(staticV::herdsString, "");
    for (int n : {2, 3, 4, 13, 19}) EXPECT_NE(fieldOf(n), markerOf(n)) << n;
    EXPECT_EQ(staticV::spiritEnergy, 10);
    EXPECT_EQ(staticV::volumeStatus, 3);
    EXPECT_EQ(staticV::herdName, "");
    EXPECT_EQ(staticV::playerName, "");
    EXPECT_EQ(Random::DrawCount(), draws) << "the filter did not run";
}

TEST_F(SaveLoadTest, LoadGameLeavesAMissingValueAlone) {
    writeFullSave();
    PlayerPrefs::DeleteKey(SaveLoad::keyOf(8));
    // A key with empty text is treated like a missing key: the field keeps what it had and is not
    // set to 0 by the load.
    PlayerPrefs::SetString(SaveLoad::keyOf(9), "");
    staticV::resetForTests();
    // Differs from the marker 8, so a load would show. It also leaves room for experience 17,
    // since level 4 needs 40.
    staticV::insightLevel = 4;  // as an earlier load might have left it

    sl->loadGame();
    EXPECT_EQ(staticV::insightLevel, 4);
    EXPECT_EQ(staticV::combatXP, 0);
    EXPECT_EQ(staticV::insightXP, markerOf(7));
    EXPECT_EQ(staticV::combatLevel, markerOf(10));
    EXPECT_EQ(staticV::tutorialStatus, markerOf(19));
}

TEST_F(SaveLoadTest, ValuesThatAreNoNumberCountAsMissing) {
    // Pairs a stored text with the number it must parse to. An empty result means the text is
    // refused as a whole, with no partial value taken from its valid start.
    struct Case {
        const char* text;
        std::optional<int> loaded;  // empty: the field keeps its value and one line is logged
    };
    const std::vector<Case> cases = {
        {"zoq", {}},                           // a letter outside every group
        {"quivexarjufenwikolyaharzoqui", {}},  // 12345678901
        {"vequijukoljuyaxarwijuya", {}},       // 2147483648
        {"-vequijukoljuyaxarwijuhar", {}},     // -2147483649
        {"-", {}},
        {"--qui", {}},
        {"qui-qui", {}},
        {" qui", {}},
        {"{}", {}},
        {"-vequijukoljuyaxarwijuya", INT_MIN},
        {"-quivexarjufenwikolyahar", -123456789},
        {"zozoqui", 1},  // leading zeros
        {"42", 42},      // hand-edited digits still denote a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<int>& expected = c.loaded;
        EXPECT_EQ(SaveLoad::parseInt32(SaveLoad::unscramble(c.text)), expected);
        PlayerPrefs::SetString(SaveLoad::keyOf(6), c.text);
        // Lies inside the level's range and is not the result of any case, so finding 9 afterwards
        // means nothing was written.
        staticV::spiritLevel = 9;
        Debug::ClearCaptured();
        sl->encrypt(6);
        if (expected) {
            // A number is loaded, held to the spirit level's range.
            EXPECT_EQ(staticV::spiritLevel, std::clamp(*expected, 1, 100));
        } else {
            EXPECT_EQ(staticV::spiritLevel, 9);
            EXPECT_EQ(Debug::Captured().size(), 1u);
        }
    }
}

TEST_F(SaveLoadTest, LoadedValuesAreHeldToTheirRangesAndTheStoreIsLeftAsItIs) {
    // The value under test must come first in stored, since the warning check below looks at the
    // front pair. Further pairs set the level its range depends on; without one, the marker level
    // 6 applies.
    struct Case {
        std::vector<std::pair<int, int>> stored;  // saved value index and the number stored
        int index;                                // the value looked at after the load
        int loaded;
    };
    const int lowest = INT_MIN, highest = INT_MAX;
    // Dependent limits use the level from the same save. Stored energy 15 becomes 10 at spirit
    // level 1 but stays 15 at level 50, and experience 31 at combat level 3 becomes 3 x 10 = 30.
    const std::vector<Case> cases = {
        // Spirit energy within what the spirit level gives.
        {{{3, 15}, {6, 1}}, 3, 10},
        {{{3, 999}, {6, 2}}, 3, 10},
        {{{3, 15}, {6, 50}}, 3, 15},
        {{{3, highest}, {6, 100}}, 3, 20},
        {{{3, -4}}, 3, 0},
        {{{4, 999}}, 4, 20},
        {{{4, 3}}, 4, 10},
        // Levels within their caps.
        {{{6, 500}}, 6, 100},
        {{{6, lowest}}, 6, 1},
        {{{6, 0}}, 6, 1},
        {{{8, 51}}, 8, 50},
        {{{10, -3}}, 10, 1},
        {{{12, highest}}, 12, 50},
        // Experience within its level's need (level x 10; equal to it does not level up).
        {{{5, 50}, {6, 1}}, 5, 10},
        {{{5, 10}, {6, 1}}, 5, 10},
        {{{5, lowest}}, 5, 0},
        {{{7, 600}, {8, 50}}, 7, 500},
        {{{9, 31}, {10, 3}}, 9, 30},
        {{{11, highest}, {12, 2}}, 11, 20},
        // The herd maximum from its initial 10 to what the spirit level allows.
        {{{2, 999}, {6, 1}}, 2, 50},
        {{{2, 999}, {6, 50}}, 2, 70},
        {{{2, 3}}, 2, 10},
        // Switches and steps.
        {{{13, 7}}, 13, 3},
        {{{13, -1}}, 13, 0},
        {{{15, 0}}, 15, 1},
        {{{18, 3}}, 18, 2},
        {{{19, 2}}, 19, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Every case starts from a complete valid save, so just the pairs written over it can be
        // out of range.
        writeFullSave();
        for (auto [index, value] : c.stored)
            PlayerPrefs::SetString(SaveLoad::keyOf(index), SaveLoad::scramble(std::to_string(value)));
        const auto store = PlayerPrefs::Values();
        staticV::resetForTests();
        Debug::ClearCaptured();
        sl->loadGame();
        EXPECT_EQ(fieldOf(c.index), c.loaded);
        // One warning names a value that was out of range.
        const bool held = c.stored.front().first == c.index && c.stored.front().second != c.loaded;
        EXPECT_EQ(Debug::CapturedContains("saved value " + std::to_string(c.index)), held);
        // Holding a value to its range happens in memory. The load must not write the corrected
        // number back.
        EXPECT_EQ(PlayerPrefs::Values(), store) << "stored again only by the game";
    }
}

TEST_F(SaveLoadTest, ABadValueDoesNotStopTheLoad) {
    writeFullSave();
    PlayerPrefs::SetString(SaveLoad::keyOf(3), "zozozozoxarjukolyafenwikolyaharqqq");
    staticV::resetForTests();
    sl->loadGame();
    EXPECT_EQ(staticV::spiritEnergy, 10);
    // Index 19 and the names are read after the bad value, so their arrival shows that the load
    // went on to the end.
    EXPECT_EQ(staticV::tutorialStatus, markerOf(19));
    EXPECT_EQ(staticV::herdName, "herd of foxes");
    EXPECT_TRUE(Debug::CapturedContains("saved value 3"));
}

TEST_F(SaveLoadTest, LoadOtherReadsMissingNamesAsEmpty) {
    staticV::herdName = "foxes";
    staticV::playerName = "robin";
    // Nothing was stored in this test. Unlike the numbers, which keep their old value when
    // missing, both names are overwritten with empty text.
    sl->loadOther();
    EXPECT_EQ(staticV::herdName, "");
    EXPECT_EQ(staticV::playerName, "");
}

TEST_F(SaveLoadTest, WithoutAFilterTheNamesLoadUnfiltered) {
    writeFullSave();
    PlayerPrefs::SetString(SaveLoad::kHerdNameKey, "Admins");
    // Without a Censor the names are taken as stored, capitals included, and one line is logged.
    // The rest of the load is not affected.
    sl->censor = nullptr;
    staticV::resetForTests();
    Debug::ClearCaptured();
    sl->loadGame();
    EXPECT_EQ(staticV::herdName, "Admins");
    EXPECT_EQ(staticV::tutorialStatus, markerOf(19));
    EXPECT_EQ(Debug::Captured().size(), 1u);
    EXPECT_TRUE(Debug::CapturedContains("no name filter"));
}

// What one run saved, the next run reads from the file.
TEST_F(SaveLoadTest, TheNextRunReadsTheSavedFile) {
    writeFullSave();
    staticV::spiritEnergy = 3;
    sl->crypt(3);
    const fs::path file = dir / "prefs.store";
    ASSERT_TRUE(fs::exists(file));

    // Opening a different store first empties the values in memory, so the second opening has to
    // read them from disk.
    PlayerPrefs::Open(dir / "other.store");
    ASSERT_TRUE(PlayerPrefs::Values().empty());
    PlayerPrefs::Open(file);
    // The reset removes the old scene with its components, so sl and censor must be built anew
    // before they are used again.
    Engine::reset();
    staticV::resetForTests();
    makeComponents();

    sl->loadGame();
    EXPECT_EQ(staticV::herdsString, kRecord + "/" + kRecord);
    // The single later store of 3 must win over the marker 7 from the full save.
    EXPECT_EQ(staticV::spiritEnergy, 3);
    EXPECT_EQ(staticV::spiritEnergyMax, markerOf(4));
    EXPECT_EQ(staticV::tutorialStatus, markerOf(19));
    EXPECT_EQ(staticV::herdName, "herd of foxes");
    EXPECT_EQ(staticV::playerName, "robin");
}

TEST_F(SaveLoadTest, WorkingTextHoldsTheLastStoreOrLoad) {
    staticV::spiritEnergy = 10;
    sl->crypt(3);
    // After a store the member holds the scrambled text; after a load it holds the decoded digits,
    // so its content depends on which call came last.
    EXPECT_EQ(sl->encryptString, "quizo");
    sl->encrypt(3);
    EXPECT_EQ(sl->encryptString, "10");
}

}  // namespace
