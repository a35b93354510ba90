// Herd records: reading fields with their fallbacks, splitting and joining, the member models, the
// alpha's stats, selecting, storing, promoting, abandoning and the level-up test.
#include <cmath>

#include "tests/game/HerdRecordFixture.h"

namespace {

using namespace herdtest;

// ---- Reading fields.

TEST(HerdRecordFields, WholeNumbersOutsideTheirRangeOrNotNumbersReadAsTheDocumentedValues) {
    // Species is the field that never clamps: 0, 50 and -3 read as 8, the same value as text that
    // is no number. The other fields pull a number back to the nearest limit, so level 101 reads
    // as 100 and stars 9 as 5. Their fallback for text that is no number is separate: spirit
    // colour "q" reads as 1 while a hugely negative one reads as 0.
    const struct {
        int field;
        const char* text;
        int read;
    } cases[] = {
        {R::Species, "12", 12},
        {R::Species, "49", 49},
        {R::Species, "0", 8},
        {R::Species, "50", 8},
        {R::Species, "-3", 8},
        {R::Species, "lion", 8},
        {R::Species, "", 8},
        {R::Species, " 7 ", 7},
        {R::Species, "+7", 7},
        {R::Species, "7.0", 8},
        {R::Species, "99999999999", 8},
        {R::Level, "0", 1},
        {R::Level, "101", 100},
        {R::Level, "x", 1},
        {R::Captures, "-5", 0},
        {R::Captures, "10000", 9999},
        {R::Victories, "12", 12},
        {R::Stars, "9", 5},
        {R::Stars, "0", 1},
        {R::Stars, "", 1},
        {R::Distance, "-40", 0},
        {R::Distance, "120", 120},
        {R::Distance, "123456", 9999},
        {R::Distance, "far", 0},
        {R::AnimalColour, "23", 23},
        {R::AnimalColour, "99", 23},
        {R::SpiritColour, "-2147483648", 0},
        {R::SpiritColour, "q", 1},
        {R::Sticker, "-1", 0},
        {R::Sticker, "3", 3},
        {R::Sticker, "2147483647", 9999},
        {R::StickerColour, "0", 0},
        {R::StickerColour, "", 1},
        {R::LevelUps, "0", 0},
        {R::LevelUps, "-2", 0},
        {R::LevelUps, "4", 4},
        {R::LevelUps, "2147483647", 100},
    };
    for (auto& c : cases) {
        // The other fields hold a plain "1", so a wrong result can only come from the text under
        // test.
        std::vector<std::string> fields(R::kFieldCount, "1");
        fields[c.field] = c.text;
        EXPECT_EQ(R::Int(fields, c.field), c.read) << "field " << c.field << " \"" << c.text << "\"";
    }
    // Missing fields: a 12-field record has no level-up count yet, a short one lacks more.
    const auto old = R::SplitFields("8|1|0|0||3|0|5|1|1|0|0");
    // A missing level-up count reads as 1, whereas a written "0" stays 0. The two must not be
    // confused, because a count of 0 rules out levelling up.
    EXPECT_EQ(R::Int(old, R::LevelUps), 1);
    const auto shortRecord = R::SplitFields("5|10");
    EXPECT_EQ(R::Int(shortRecord, R::Level), 10);
    EXPECT_EQ(R::Int(shortRecord, R::Stars), 1);
    EXPECT_EQ(R::Text(shortRecord, R::Nickname), "");
}

// The fraction is cut off, not rounded, so 9.99 reads as 9. Negative health becomes 0 and anything
// huge is held at 1e9, even 1e40, which no float can hold. Text that is not wholly a finite number
// reads as 1, including "9x", which merely begins with a digit.
TEST(HerdRecordFields, HealthReadsAsAWholeNumberAndFallsBackToOne) {
    const struct {
        const char* text;
        float read;
    } cases[] = {
        {"9", 9}, {"9.5", 9}, {"9.99", 9}, {"0", 0},  {"-2", 0},      {"-2.5", 0},          {"abc", 1},
        {"", 1},  {"inf", 1}, {"nan", 1},  {"9x", 1}, {"1e40", 1e9f}, {"2147483647", 1e9f}, {" 12 ", 12}};
    for (auto& c : cases) {
        std::vector<std::string> fields(R::kFieldCount, "1");
        fields[R::Health] = c.text;
        EXPECT_FLOAT_EQ(R::HealthValue(fields), c.read) << "\"" << c.text << "\"";
    }
}

TEST(HerdRecordFields, HerdTextsSplitIntoTheirNonEmptyRecordsAndJoinBack) {
    const struct {
        const char* text;
        std::vector<std::string> records;
    } cases[] = {{"", {}},
                 {"/", {}},
                 {"a", {"a"}},
                 {"a/b", {"a", "b"}},
                 {"a/b/", {"a", "b"}},
                 {"a//b", {"a", "b"}},
                 {"/a", {"a"}}};
    // Empty pieces are dropped here, so a leading, doubled or trailing slash never creates a blank
    // member.
    for (auto& c : cases) EXPECT_EQ(R::SplitHerd(c.text), c.records) << "\"" << c.text << "\"";
    EXPECT_EQ(R::JoinHerd({"a", "b", "c"}), "a/b/c");
    EXPECT_EQ(R::JoinHerd({}), "");
    // Fields behave the opposite way to records: empty ones are kept, because a field is known
    // only by its position. Dropping an empty nickname would shift the stars and everything after
    // them.
    EXPECT_EQ(R::SplitFields("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
    // Joining always yields 13 fields. Three fields gain ten empty ones, and in the next check the
    // fourteenth is cut off.
    EXPECT_EQ(R::JoinFields(R::SplitFields("1|2|3")), "1|2|3||||||||||");
    EXPECT_EQ(R::JoinFields(R::SplitFields("1|2|3|4|5|6|7|8|9|10|11|12|13|14")),
              "1|2|3|4|5|6|7|8|9|10|11|12|13");
}

// The text is the short form of the float, so 0.1f gives "0.1" without trailing digits. NaN is
// written as "0", which keeps the record readable as a number.
TEST(HerdRecordFields, NumbersAreWrittenWithoutADecimalPartWhenWhole) {
    EXPECT_EQ(R::NumberText(9), "9");
    EXPECT_EQ(R::NumberText(0), "0");
    EXPECT_EQ(R::NumberText(52), "52");
    EXPECT_EQ(R::NumberText(9.5f), "9.5");
    EXPECT_EQ(R::NumberText(0.1f), "0.1");
    EXPECT_EQ(R::NumberText(std::nanf("")), "0");
}

// ---- The herd in the controller.

const std::string kAlpha = "5|10|4|3||3|0|60|2|7|1|4|1";  // a lion, level 10, 3 stars, over-full health
// The fields run species, level, captures, victories, nickname, stars, distance, health, animal
// colour, spirit colour, sticker, sticker colour, level-up count. The sheep is thus species 12 at
// level 3 with 4 stars and 20 health, and wears sticker 1 in colour 3.
const std::string kSheep = "12|3|1|2|Woolly|4|0|20|2|5|1|3|1";
const std::string kEagle = "39|2|0|0||2|0|7|1|1|0|1|1";

TEST_F(HerdFixture, EveryRecordGetsAModelOnTheHerdStageWithItsNameLabel) {
    staticV::herdName = "Pack";
    setHerd(kAlpha + "/" + kSheep + "/" + kEagle);
    ASSERT_EQ(brain->herdSize, 3);
    ASSERT_EQ(brain->herdPlayerModels.size(), 3u);
    const float lift[3] = {0, 0, 1.5f};  // the eagle hovers
    for (int i = 0; i < 3; ++i) {
        Transform* t = brain->herdPlayerModels[i]->transform();
        EXPECT_EQ(t->parent(), herdStage->transform());
        // Members stand on a diagonal, 5 units apart on both x and z, so the eagle at index 2 is
        // at (10, 1.5, 10).
        EXPECT_EQ(t->localPosition, Vector3(5.0f * i, lift[i], 5.0f * i)) << i;
        EXPECT_NEAR(t->localEulerAngles().y, 230, 1e-3);
        EXPECT_NE(brain->herdPlayerModels[i]->GetComponent<AnimalStats>(), nullptr);
    }
    EXPECT_EQ(labelOf(0), "nickname");
    EXPECT_EQ(labelOf(1), "Woolly");
    EXPECT_EQ(herdName->GetComponent<TextMesh>()->text, "Pack");
    // An empty nickname shows as "nickname" but stays empty in the record.
    EXPECT_EQ(R::SplitFields(brain->herdStringArrayAll[0])[R::Nickname], "");
    // Member 1 is selected: the alpha.
    EXPECT_EQ(brain->herdAnimalString, "Lion");
    EXPECT_EQ(brain->inputFieldName, "nickname");
    // The selected member's own label is shared through herdNameText, so an edited nickname can be
    // shown without rebuilding the models.
    EXPECT_EQ(brain->herdNameText.get(), brain->herdPlayerModels[0]->GetComponentInChildren<TextMesh>(true));
}

TEST_F(HerdFixture, TheAlphasStatsComeFromRecordZeroAndItsSpecies) {
    setHerd(kAlpha + "/" + kSheep);
    // Base health 40 + level 10 = 50, × (3 / 10 + 0.75) = 52.5 → 52; attack (10 div 4 + 1) × 1.05 → 3.
    EXPECT_EQ(staticV::alphaAnimalNo, 5);
    EXPECT_EQ(staticV::alphaLevel, 10);
    EXPECT_EQ(staticV::alphaCaptures, 4);
    EXPECT_EQ(staticV::alphaVictories, 3);
    EXPECT_EQ(staticV::alphaIV, 3);
    EXPECT_FLOAT_EQ(staticV::alphaHealthMax, 52);
    // The record holds 60 health, above the maximum of 52, so the value taken over is the maximum.
    EXPECT_FLOAT_EQ(staticV::alphaHealth, 52);
    EXPECT_EQ(staticV::alphaCombatAttackMax, 3);
    EXPECT_EQ(staticV::alphaAnimalColour, 2);
    EXPECT_EQ(staticV::alphaSpiritColour, 7);
    EXPECT_EQ(staticV::alphaSpiritSticker, 1);
    EXPECT_EQ(staticV::alphaSpiritStickerColour, 4);
    EXPECT_FALSE(brain->spiritWalking);
}

TEST_F(HerdFixture, SelectingAMemberSetsItsHealthAttackAndCameraDistance) {
    const struct {
        std::string record;
        int attack;
        float camZ;
    } cases[] = {
        {"8|1|0|0||3|0|5|1|1|0|0|1", 1, -3},       // chicken, size 1: health max (10 + 1) × 1.05 → 11
        {kSheep, 1, -4},                           // sheep, size 2: (20 + 3) × 1.15 → 26
        {"1|100|0|0||5|0|999|1|1|0|0|1", 15, -5},  // elephant, size 3: 154 × 1.25 → 192; attack 32 → 15
    };
    for (auto& c : cases) {
        setHerd(kAlpha + "/" + c.record);
        // The record is first split into herdStringArray, then the member is set up. Both calls
        // take an index from 0, and index 0 is the alpha.
        brain->getHerdStringArraySelected(1);
        brain->setHerdSelected(1);
        const int level = R::Int(brain->herdStringArray, R::Level),
                  stars = R::Int(brain->herdStringArray, R::Stars);
        const int base = brain->herdAnimalStats->animalLives;
        // For the elephant this is (54 + 100) × (0.5 + 0.75) = 192.5, cut to 192. Its recorded 999
        // health is therefore lowered to 192, while the sheep keeps its 20 because that is below
        // its maximum of 26.
        const float expectedMax = std::trunc(static_cast<float>(base + level) * (stars / 10.0f + 0.75f));
        EXPECT_FLOAT_EQ(brain->healthBarHerdMax, expectedMax) << c.record;
        EXPECT_FLOAT_EQ(brain->healthBarHerd, std::min(R::HealthValue(brain->herdStringArray), expectedMax));
        // The elephant's attack would be (100 div 4 + 1) × 1.25 = 32.5, cut to 32, and the limit
        // of 15 then applies.
        EXPECT_EQ(brain->herdAttackStat, c.attack) << c.record;
        EXPECT_FLOAT_EQ(brain->camZDistance, c.camZ) << c.record;
        EXPECT_FLOAT_EQ(herdCamera->transform()->localPosition.z, c.camZ);
    }
}

TEST_F(HerdFixture, ARebuiltRecordKeepsValidTextByteForByteAndStoresTheHerd) {
    const std::string herd = kAlpha + "/" + kSheep + "/" + kEagle;
    setHerd(herd);
    brain->getHerdStringArraySelected(1);
    brain->setHerdStringArrayAll(1);
    EXPECT_EQ(staticV::herdsString, herd);
    std::string saved = herd;
    // The store writes {} in place of each field separator and leaves the slashes alone, so the
    // expected text is converted the same way. The search goes on right after the two characters
    // just put in.
    for (size_t at = saved.find('|'); at != std::string::npos; at = saved.find('|', at + 2))
        saved.replace(at, 1, "{}");
    EXPECT_EQ(stored(), saved);
}

TEST_F(HerdFixture, OlderAndDamagedRecordsAreCompletedWhenRebuiltOthersAreLeftAlone) {
    const std::string old12 = "8|1|0|0||3|0|5|1|1|0|0";
    const std::string damaged = "5|10";
    const std::string odd = "x|1|0|0||3|0|5|1|1|0|0|1";
    setHerd(old12 + "/" + damaged + "/" + odd + "/");
    EXPECT_EQ(staticV::herdsString, old12 + "/" + damaged + "/" + odd + "/");  // reading changes nothing

    brain->getHerdStringArraySelected(0);
    brain->setHerdStringArrayAll(0);
    // Only the member at the given index is rebuilt. The other two keep their exact text, even the
    // short one, and the empty piece after the last slash is gone.
    EXPECT_EQ(records(), (std::vector<std::string>{old12 + "|1", damaged, odd}));
    brain->getHerdStringArraySelected(1);
    brain->setHerdStringArrayAll(1);
    // Each missing field is written as the value it would read as: no captures or victories, an
    // empty nickname, 1 star, distance 0, health 1, colours 1, no sticker and a level-up count of
    // 1.
    EXPECT_EQ(records()[1], "5|10|0|0||1|0|1|1|1|0|1|1");
    EXPECT_EQ(records()[2], odd);  // a bad field is only read as its fallback
}

TEST_F(HerdFixture, TheAlphasValuesAreWrittenBackIntoRecordZero) {
    setHerd(kAlpha + "/" + kSheep);
    staticV::alphaCaptures = 7;
    staticV::alphaVictories = 8;
    staticV::alphaName = "Rex";
    staticV::alphaHealth = 30;
    staticV::alphaAnimalColour = 9;
    brain->setAlphaStringArray();
    EXPECT_EQ(records()[0], "5|10|7|8|Rex|3|0|30|9|7|1|4|1");
    EXPECT_EQ(records()[1], kSheep);
    // Health is kept as a whole number.
    staticV::alphaHealth = 9.5f;
    brain->setAlphaStringArray();
    EXPECT_EQ(R::SplitFields(records()[0])[R::Health], "9");
}

TEST_F(HerdFixture, SavingAMemberWritesTheEditedLookAndHealth) {
    setHerd(kAlpha + "/" + kSheep);
    // herdNoSelected counts members from 1, while the calls below take the index from 0, so member
    // 2 is index 1. The two must be set to match.
    brain->herdNoSelected = 2;
    brain->getHerdStringArraySelected(1);
    brain->setHerdSelected(1);
    brain->healthBarHerd = 500;  // clamped to the maximum
    // selectedSpiritColour holds the colour of whichever look is being edited, not just the
    // spirit's. selectingSpiritForm is false here, so 14 goes into the animal colour and the
    // spirit colour keeps its 5.
    brain->selectedSpiritColour = 14;
    brain->saveHerdCharacter();
    auto f = R::SplitFields(records()[1]);
    EXPECT_EQ(f[R::Health], R::NumberText(brain->healthBarHerdMax));
    EXPECT_EQ(f[R::AnimalColour], "14");
    EXPECT_EQ(f[R::SpiritColour], "5");
    EXPECT_EQ(brain->herdNameText->text, "Woolly");

    // With the flag set, the same variable is written to the spirit colour, and the sticker fields
    // follow their own selections. The animal colour from the save before must survive this.
    brain->selectingSpiritForm = true;
    brain->selectedSpiritColour = 3;
    brain->selectedStickerType = 2;
    brain->selectedStickerColour = 6;
    brain->saveHerdCharacter();
    f = R::SplitFields(records()[1]);
    EXPECT_EQ(f[R::AnimalColour], "14");
    EXPECT_EQ(f[R::SpiritColour], "3");
    EXPECT_EQ(f[R::Sticker], "2");
    EXPECT_EQ(f[R::StickerColour], "6");

    // Saving the alpha also refreshes the alpha's values.
    brain->herdNoSelected = 1;
    brain->getHerdStringArraySelected(0);
    brain->setHerdSelected(0);
    brain->selectingSpiritForm = false;
    brain->selectedSpiritColour = 11;
    brain->saveHerdCharacter();
    EXPECT_EQ(staticV::alphaAnimalColour, 11);
}

TEST_F(HerdFixture, APromotedMemberBecomesTheAlphaOnTheMapAndTheHerdIsStored) {
    const std::string third = "9|4|0|0|Daisy|2|0|10|1|1|0|1|1";
    setHerd(kAlpha + "/" + kSheep + "/" + third);
    brain->herdNoSelected = 3;
    brain->setNewAlpha();
    // The two records trade places and the members between them do not move, so the old alpha ends
    // up third.
    EXPECT_EQ(records(), (std::vector<std::string>{third, kSheep, kAlpha}));
    EXPECT_EQ(brain->herdNoSelected, 1);
    ASSERT_TRUE(brain->playerModel);
    EXPECT_EQ(brain->playerModel->name, "Cow(Clone)");
    EXPECT_EQ(staticV::alphaAnimalNo, 9);
    EXPECT_EQ(staticV::alphaName, "Daisy");
    EXPECT_NE(stored(), "<none>");
}

TEST_F(HerdFixture, AbandoningDropsTheSelectedMemberButNeverTheAlpha) {
    setHerd(kAlpha + "/" + kSheep + "/" + kEagle);
    brain->herdNoSelected = 2;
    brain->abandonHerdCharacter();
    EXPECT_EQ(records(), (std::vector<std::string>{kAlpha, kEagle}));
    EXPECT_EQ(brain->herdSize, 2);
    // The selection falls back to the alpha, since the abandoned number now belongs to another
    // member. The second call below therefore acts on member 1 and must change nothing.
    EXPECT_EQ(brain->herdNoSelected, 1);
    EXPECT_EQ(brain->herdPlayerModels.size(), 2u);

    brain->abandonHerdCharacter();  // member 1 is the alpha
    EXPECT_EQ(records(), (std::vector<std::string>{kAlpha, kEagle}));
}

// Captures and victories are added together and compared with 5 × the level-up count: 2 + 2 = 4
// misses 5, while 2 + 3 = 5 reaches it. canLevelUp then holds the number needed, not 1. With a
// count of 0 that number is 0, so even 6 + 6 leaves canLevelUp at 0.
TEST_F(HerdFixture, AMemberMayLevelUpWithFiveCapturesAndVictoriesPerLevelUpCount) {
    const struct {
        const char* record;
        int canLevelUp, needed;
    } cases[] = {{"8|1|2|2||3|0|5|1|1|0|0|1", 0, 5},
                 {"8|1|2|3||3|0|5|1|1|0|0|1", 5, 5},
                 {"8|1|4|5||3|0|5|1|1|0|0|2", 0, 10},
                 {"8|1|6|6||3|0|5|1|1|0|0|2", 10, 10},
                 {"8|1|6|6||3|0|5|1|1|0|0|0", 0, 0},
                 {"8|1|3|3||3|0|5|1|1|0|0", 5, 5}};  // 12 fields: the count becomes 1
    for (auto& c : cases) {
        // The check works on the split fields alone, so no herd has to be set up first.
        brain->herdStringArray = R::SplitFields(c.record);
        brain->checkLevelUp();
        EXPECT_EQ(brain->canLevelUp, c.canLevelUp) << c.record;
        EXPECT_EQ(brain->levelUpXPNeeded, c.needed) << c.record;
    }
}

TEST_F(HerdFixture, ARandomHerdFillsTheStorageWithoutStoringIt) {
    staticV::herdMax = 7;
    brain->randomAutoHerd();
    EXPECT_EQ(brain->herdSize, 7);
    for (const std::string& r : records()) {
        auto f = R::SplitFields(r);
        ASSERT_EQ(f.size(), 13u) << r;
        const int s = R::Int(f, R::Species);
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 49);
        EXPECT_EQ(f[R::Nickname].rfind("name", 0), 0u);
    }
    EXPECT_TRUE(brain->playerModel);
    EXPECT_EQ(stored(), "<none>");
}

}  // namespace
