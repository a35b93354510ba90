/*
 * Feeds command lines to ParseOptions through parse() and reads the outcome from the returned
 * Options: accepted values land in its fields, a refusal leaves a non-empty error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

Options parse(std::vector<std::string> args) {
    args.insert(args.begin(), "fenwisp");
    // These pointers point into the strings of args, so the program name has to be inserted before
    // they are taken.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, ReadsARunAndItsScreenshots) {
    Options o = parse({"--headless", "--seconds", "12.5", "--scene", "SceneMap", "--screenshot", "a.png", "--at",
                       "3", "--screenshot", "b.png", "--size", "1280x720", "--seed", "42", "--set", "tile.apiKey=x"});
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.scene, "SceneMap");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 3);
    // An --at applies to the screenshot before it: the 3 went to a.png, and b.png, which has none,
    // gets 0.
    EXPECT_DOUBLE_EQ(o.screenshots[1].at, 0);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_TRUE(o.seedSet);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.settings, (std::vector<std::string>{"tile.apiKey=x"}));
}

TEST(Options, RefusesWhatWouldBreakTheRun) {
    // Two numbers probe wrapping at 32 bits: 4294967297 is 2^32 + 1 and would turn into seed 1,
    // 4294968256 is 2^32 + 960 and would turn into width 960.
    const std::vector<std::vector<std::string>> bad = {
        {"--frame-time", "nan"},
        {"--frame-time", "0"},
        {"--frame-time", "2"},
        {"--seconds", "nan"},
        {"--seconds", "-1"},
        {"--seconds", "inf"},
        {"--at", "1"},
        {"--screenshot", "a.png", "--at", "nan"},
        {"--seed", "4294967297"},
        {"--seed", "-3"},
        {"--size", "4294968256x640"},
        {"--size", "10x10"},
        {"--frames", "x"},
        {"--set", "novalue"},
        {"--scene"},
        {"--no-such-option"},
        {"--frame-time", "0.0001"},
        {"--data", ""},
    };
    for (const auto& args : bad) {
        Options o = parse(args);
        std::string joined;
        for (auto& a : args) joined += a + " ";
        EXPECT_FALSE(o.error.empty()) << joined;
    }
}

}  // namespace
