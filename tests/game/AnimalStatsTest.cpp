/*
 * Runs AnimalStats::setupAnimal with species numbers and reads back the public fields it fills.
 * One component is reused for several calls within a test, because part of the contract is what a
 * call leaves behind: some fields are named by the row, some fall back to a default, and some keep
 * the previous species' value. Numbers 1 to 49 are species, and others touch only the defaults.
 * The last test walks the whole table and compares ranges and totals.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/AnimalStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

class AnimalStatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops the objects of the previous test, so stats starts with untouched fields.
        Engine::reset();
        stats = GameObject::Create("stats")->AddComponent<AnimalStats>();
    }
    AnimalStats* stats = nullptr;
};

TEST_F(AnimalStatsTest, ElephantFillsEveryColumn) {
    stats->setupAnimal(1);
    EXPECT_EQ(stats->animalString, "Elephant");
    EXPECT_EQ(stats->animalLives, 54);
    EXPECT_FLOAT_EQ(stats->forwardSpeed, 5);
    EXPECT_EQ(stats->aggro, 2);
    EXPECT_EQ(stats->rarity, 3);
    EXPECT_EQ(stats->size, 3);
    EXPECT_EQ(stats->zone, 2);
    EXPECT_FLOAT_EQ(stats->yHeight, 0);
    EXPECT_FALSE(stats->walkOnWater);
    EXPECT_EQ(stats->idleAni, "idleLookAround");
    EXPECT_EQ(stats->runAni, "amble");
    EXPECT_EQ(stats->deathAni, "death");
    EXPECT_EQ(stats->attackAni, "TuskComboAttack");
    EXPECT_FLOAT_EQ(stats->forwardSpeedAni, 2.1f);
    EXPECT_FLOAT_EQ(stats->idleSpeedAni, 1);
    EXPECT_FLOAT_EQ(stats->deathSpeedAni, 2.2f);
    EXPECT_FLOAT_EQ(stats->attackSpeedAni, 1);
    EXPECT_FLOAT_EQ(stats->ccCenter.y, 1.5f);
    EXPECT_FLOAT_EQ(stats->ccRadius, 1.5f);
    EXPECT_FLOAT_EQ(stats->ccHeight, 2);
    EXPECT_FLOAT_EQ(stats->nearClip, 1.5f);
    EXPECT_FLOAT_EQ(stats->extrasSize, 0.75f);
    // The field still has its starting value after the call, so code that reads it has to set it
    // separately.
    EXPECT_EQ(stats->animalNo, 0) << "the owner writes animalNo, setupAnimal does not";
}

TEST_F(AnimalStatsTest, RowsWithTheirOwnSpeedsAndBodies) {
    stats->setupAnimal(20);  // Cobra
    EXPECT_EQ(stats->animalString, "Cobra");
    EXPECT_EQ(stats->runAni, "walk");
    EXPECT_FLOAT_EQ(stats->forwardSpeedAni, 4.8f);
    EXPECT_FLOAT_EQ(stats->deathSpeedAni, 9);
    EXPECT_FLOAT_EQ(stats->attackSpeedAni, 5);
    EXPECT_FLOAT_EQ(stats->ccRadius, 0.5f);
    EXPECT_FLOAT_EQ(stats->ccHeight, 1.2f);
    EXPECT_FLOAT_EQ(stats->extrasSize, 0.25f);
    EXPECT_FLOAT_EQ(stats->nearClip, 2);

    // Called on the component that has just been the Cobra, so these values must replace that
    // row's.
    stats->setupAnimal(48);  // Spinosaurus: wades, barely lifted
    EXPECT_EQ(stats->animalString, "Spinosaurus");
    EXPECT_EQ(stats->animalLives, 58);
    EXPECT_FLOAT_EQ(stats->forwardSpeed, 3.5f);
    EXPECT_EQ(stats->rarity, 4);
    EXPECT_FLOAT_EQ(stats->yHeight, 0.02f);
    EXPECT_TRUE(stats->walkOnWater);
    EXPECT_FLOAT_EQ(stats->attackSpeedAni, 2.5f);
    EXPECT_FLOAT_EQ(stats->extrasSize, 0.5f);

    stats->setupAnimal(4);  // Zebra
    // Clip names are compared letter for letter, so this spelling has to stay the same in the
    // table.
    EXPECT_EQ(stats->runAni, "galop");
    EXPECT_FLOAT_EQ(stats->attackSpeedAni, 0.75f);
    EXPECT_FLOAT_EQ(stats->ccCenter.y, 0.85f);
    EXPECT_FLOAT_EQ(stats->ccRadius, 0.8f);
}

TEST_F(AnimalStatsTest, ColumnsARowDoesNotNameComeFromDefaultsOrStay) {
    stats->setupAnimal(39);  // Eagle: flies, walks on water
    // Makes sure the Eagle really raised the value; otherwise the zero after the Cow would prove
    // nothing.
    ASSERT_GT(stats->yHeight, 0);
    stats->setupAnimal(9);  // Cow
    EXPECT_FLOAT_EQ(stats->yHeight, 0);
    EXPECT_FALSE(stats->walkOnWater);

    stats->setupAnimal(5);  // Lion, zone 2
    stats->setupAnimal(7);  // Croc
    // The Lion left zone at 2, so the 1 must have been written by the Croc's call.
    EXPECT_EQ(stats->zone, 1);

    // Birds set no capsule: the previous species' capsule stays.
    stats->setupAnimal(33);  // Giraffe
    stats->setupAnimal(37);  // Crow
    // 1.5, 1 and 3 are the Giraffe's capsule, still in place after the Crow's call. nearClip and
    // extrasSize below are back at their defaults, 2 and 0.5.
    EXPECT_FLOAT_EQ(stats->ccCenter.y, 1.5f);
    EXPECT_FLOAT_EQ(stats->ccRadius, 1);
    EXPECT_FLOAT_EQ(stats->ccHeight, 3);
    EXPECT_FLOAT_EQ(stats->nearClip, 2);
    EXPECT_FLOAT_EQ(stats->extrasSize, 0.5f);

    // The two dogs without a size in the original table get size 2 whatever came before.
    for (int dog : {24, 25}) {
        // Starts from size 3, so a 2 afterwards cannot be a leftover.
        stats->setupAnimal(45);  // size 3
        stats->setupAnimal(dog);
        EXPECT_EQ(stats->size, 2) << dog;
    }
}

TEST_F(AnimalStatsTest, NumbersOutsideTheTableApplyOnlyDefaults) {
    // The numbers just below and just above the table, plus a negative one.
    for (int no : {0, 50, -1}) {
        stats->setupAnimal(39);
        // A value set by hand, so that the 1 expected below can only come from setupAnimal writing
        // its default.
        stats->attackSpeedAni = 7;
        stats->setupAnimal(no);
        // Name and lives are still the Eagle's, while height, water walking and speeds return to
        // defaults: the call resets some fields even though it finds no row.
        EXPECT_EQ(stats->animalString, "Eagle") << no;
        EXPECT_EQ(stats->animalLives, 38);
        EXPECT_EQ(stats->zone, 1);
        EXPECT_FLOAT_EQ(stats->yHeight, 0);
        EXPECT_FALSE(stats->walkOnWater);
        EXPECT_FLOAT_EQ(stats->attackSpeedAni, 1);
        EXPECT_FLOAT_EQ(stats->nearClip, 2);
        EXPECT_FLOAT_EQ(stats->extrasSize, 0.5f);
    }
}

TEST_F(AnimalStatsTest, TableInvariantsOverAllSpecies) {
    // Sized so that the values themselves are the indices: rarity 1 to 4 and aggro 1 to 3, with
    // slot 0 unused.
    int rarity[5] = {}, aggro[4] = {}, water = 0;
    std::set<int> zone2;
    std::set<std::string> names;
    for (int no = 1; no <= 50; ++no) {
        stats->setupAnimal(no);
        if (stats->zone == 2) zone2.insert(no);
        // Number 50 has no row, so it takes part in the zone check above and leaves before the row
        // checks and totals.
        if (no == 50) break;
        SCOPED_TRACE(no);
        names.insert(stats->animalString);
        EXPECT_GE(stats->animalLives, 10);
        EXPECT_LE(stats->animalLives, 62);
        EXPECT_GE(stats->forwardSpeed, 2);
        EXPECT_LE(stats->forwardSpeed, 9);
        // ASSERT rather than EXPECT for aggro and rarity, because both index the counting arrays
        // further down.
        ASSERT_GE(stats->aggro, 1);
        ASSERT_LE(stats->aggro, 3);
        ASSERT_GE(stats->rarity, 1);
        ASSERT_LE(stats->rarity, 4);
        EXPECT_GE(stats->size, 1);
        EXPECT_LE(stats->size, 3);
        EXPECT_FALSE(stats->idleAni.empty() || stats->runAni.empty() || stats->deathAni.empty() ||
                     stats->attackAni.empty());
        EXPECT_GT(stats->forwardSpeedAni, 0);
        EXPECT_GT(stats->idleSpeedAni, 0);
        EXPECT_GT(stats->deathSpeedAni, 0);
        EXPECT_GT(stats->attackSpeedAni, 0);
        if (no >= 37 && no <= 43) {
            EXPECT_EQ(stats->runAni, "Glide");
        }
        ++rarity[stats->rarity];
        ++aggro[stats->aggro];
        water += stats->walkOnWater;
    }
    // One distinct name per species. The rarity counts 14 + 16 + 13 + 6 and the aggro counts 18 +
    // 14 + 17 also add up to 49, so changing a species' class shifts two of them.
    EXPECT_EQ(names.size(), 49u);
    EXPECT_EQ(rarity[1], 14);
    EXPECT_EQ(rarity[2], 16);
    EXPECT_EQ(rarity[3], 13);
    EXPECT_EQ(rarity[4], 6);
    EXPECT_EQ(aggro[1], 18);
    EXPECT_EQ(aggro[2], 14);
    EXPECT_EQ(aggro[3], 17);
    EXPECT_EQ(water, 11);
    EXPECT_EQ(zone2, (std::set<int>{1, 2, 3, 4, 5, 6, 13, 15, 17, 19, 29, 30, 32, 33, 34, 35, 36}));
    // Species 49 lies outside the 37 to 43 block that glides and has its own clip.
    stats->setupAnimal(49);
    EXPECT_EQ(stats->runAni, "fly");
}

}  // namespace
