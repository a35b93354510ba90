// Every fuzz target over its seed corpus (fuzz/corpus/<target>/) and the inputs that once broke it
// (fuzz/crashes/<target>/), as plain tests: a fault found by fuzzing stays fixed on any compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "tests/support/FileText.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(FENWISP_SOURCE_DIR) / "fuzz";

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const auto& [name, function] : Fuzz::Targets()) names.push_back(name);
    return names;
}

std::vector<fs::path> inputsIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// A broken invariant fails the test that found it instead of aborting the program.
class FuzzTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Fuzz::SetFailHandler([](const std::string& why) { throw std::runtime_error(why); });
    }
    void TearDown() override { Fuzz::SetFailHandler(nullptr); }

    static void runAll(const std::string& target, const fs::path& dir) {
        for (const fs::path& file : inputsIn(dir)) {
            const std::string bytes = FileText(file);
            try {
                Fuzz::Run(Fuzz::Targets().at(target), reinterpret_cast<const uint8_t*>(bytes.data()),
                          bytes.size());
            } catch (const std::exception& e) {
                ADD_FAILURE() << file << ": " << e.what();
            }
        }
    }
};

class FuzzCorpus : public FuzzTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FuzzCorpus, SeedsAndFormerCrashesRunClean) {
    const fs::path seeds = kRoot / "corpus" / GetParam();
    ASSERT_FALSE(inputsIn(seeds).empty()) << "no seed corpus in " << seeds;
    runAll(GetParam(), seeds);
    runAll(GetParam(), kRoot / "crashes" / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// One program may run several targets, in any order and more than once (a whole corpus run, or a
// reproducer replayed beside others): what one target keeps must survive what another resets.
TEST_F(FuzzTest, TargetsRunAfterOneAnotherInOneProgram) {
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& target : targetNames()) {
            SCOPED_TRACE(target + ", pass " + std::to_string(pass + 1));
            runAll(target, kRoot / "corpus" / target);
        }
}

// The targets' store lives in memory only: no save reaches a disk, whoever runs the fuzzer.
TEST_F(FuzzTest, TheTargetsStoreCannotBeSaved) {
    Fuzz::GameWorld world(1);
    PlayerPrefs::SetString("key", "value");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(fs::path(Fuzz::kMemoryOnlyStore).parent_path()));
}

}  // namespace
