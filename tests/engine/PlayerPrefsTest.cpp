/*
 * Exercises the saved key-value store, from its text encoding up to recovery from damaged files
 * and failed writes. Values live in memory, and Save writes them to one file; opening that file
 * again drops whatever was not saved. The tests place bytes directly on disk or make the next
 * write fail, then look at the store file, its set-aside copies and the log. Store, paths, write
 * failures and log capture are shared static state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path store;
    void SetUp() override {
        char tmpl[] = "/tmp/fenwisp-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Has to equal the path the store derives from the data folder by itself, because tests
        // that never call reopen() rely on that default.
        store = dir / "data" / "prefs.store";
        AppPaths::SetPersistentDataPath(dir / "data");
        PlayerPrefs::Reset();
        Files::FailNextWrites(0);
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        PlayerPrefs::Reset();
        AppPaths::Reset();
        // Clears a planned failure that a test did not use up, so it cannot hit a write in the
        // next one.
        Files::FailNextWrites(0);
        fs::remove_all(dir);
        Debug::SetMuted(false);
    }
    static std::string read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Writes raw bytes past the store's own encoder, creating the parent folder first because an
    // output stream does not.
    static void put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Reopens the store from its file, as the next run would.
    void reopen() { PlayerPrefs::Open(store); }
};

TEST_F(PlayerPrefsTest, FirstUseOpensTheDefaultFileAndSaveCreatesTheFolder) {
    // This first read is what opens the store; nothing has called Open before it.
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefs::File(), store);
    EXPECT_TRUE(Debug::Captured().empty());  // a missing store is a first run, not an error
    PlayerPrefs::SetString("k", "v");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(Files::IsFile(store));
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
}

TEST_F(PlayerPrefsTest, AnyTextSurvivesASaveAndReload) {
    // The texts imitate everything that could confuse a parser: separators, line breaks, the
    // store's own header lines, an empty key and NUL bytes. The NUL entries pass explicit lengths
    // of 7 and 9, since building them from the literal alone would stop at the NUL.
    const std::map<std::string, std::string> values = {
        {"herd", "12|3|0|0|Rex|4|0.5|40|3|7|2|9|0/7|1|0|0|Ann|1|0|20|1|1|1|1|0"},
        {"empty", ""},
        {"newlines", "a\nb\n\nc\n"},
        {"looks like the format", "COUNT 3\n5 7\nEND 00000000\n"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", "empty key"},
        {"unicode", "M\xc3\xbcnchen \xe2\x9c\x93"},
        {"a b = c", "  spaces  "},
    };
    for (auto& [k, v] : values) PlayerPrefs::SetString(k, v);
    ASSERT_TRUE(PlayerPrefs::Save());
    reopen();
    EXPECT_EQ(PlayerPrefs::Values(), values);
    EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(PlayerPrefsTest, ChangesStayInMemoryUntilSaveAndSavesAreCounted) {
    PlayerPrefs::SetString("a", "1");
    PlayerPrefs::SetString("b", "2");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("a", "changed");
    PlayerPrefs::DeleteKey("b");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::SaveCount(), 1);
    reopen();  // the unsaved changes are gone
    EXPECT_EQ(PlayerPrefs::GetString("a"), "1");
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    // The count belongs to the opened store, so reopening starts it again at 0.
    EXPECT_EQ(PlayerPrefs::SaveCount(), 0);
    PlayerPrefs::DeleteAll();
    // Saves count even when nothing has changed since the last one: only the first of these eight
    // has a deletion to write.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::SaveCount(), 8);
    reopen();
    EXPECT_TRUE(PlayerPrefs::Values().empty());
}

TEST_F(PlayerPrefsTest, EveryCutOffStoreIsDetectedAndSetAside) {
    std::string whole = PlayerPrefs::Encode({{"1", "x{}y"}, {"name", "Ann\nLee"}, {"volume", "dfg"}});
    std::map<std::string, std::string> out;
    std::string error;
    ASSERT_TRUE(PlayerPrefs::Decode(whole, out, error)) << error;
    // Tries each proper prefix, from the empty string up to the text without its last byte, so
    // even losing just the final byte must be noticed.
    for (size_t len = 0; len < whole.size(); ++len)
        EXPECT_FALSE(PlayerPrefs::Decode(whole.substr(0, len), out, error)) << "cut at " << len;

    put(store, whole.substr(0, whole.size() / 2));
    reopen();
    EXPECT_TRUE(PlayerPrefs::Values().empty());
    EXPECT_TRUE(Debug::CapturedContains("is corrupt"));
    fs::path aside = store;
    aside += ".corrupt-1";
    EXPECT_EQ(read(aside), whole.substr(0, whole.size() / 2));
    // The damaged file was moved, not copied, which leaves the store's name free for the next
    // save.
    EXPECT_FALSE(Files::Exists(store));
}

TEST_F(PlayerPrefsTest, DamagedStoresAreReportedNotUsed) {
    std::string good = PlayerPrefs::Encode({{"key", "value"}, {"other", "text"}});
    std::string flipped = good;
    // Changing the letter case keeps the length the same, so the structure still parses and only
    // the checksum can tell.
    flipped[good.find("value")] = 'V';
    std::string otherVersion = good;
    // The first " 1" at a line end is the version in the header. The checksum no longer fits the
    // text either, yet the version must be the reason given, so it has to be checked first.
    otherVersion.replace(otherVersion.find(" 1\n"), 3, " 2\n");
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty file", "", "no store header"},
        {"foreign text", "key=value\n", "no store header"},
        {"changed byte", flipped, "checksum"},
        {"newer version", otherVersion, "unsupported version"},
        {"trailing bytes", good + "x", "after the end"},
        {"huge length", "FENWISP-PREFS 1\nCOUNT 1\n999999999 1\nab\nEND 00000000\n", "cut off"},
    };
    // The output map must stay empty on failure, including when the entries themselves parse and
    // the fault lies after them, as with the trailing byte. In the huge length case the claimed
    // key size exceeds the text that is left, which must be reported as cut off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> out;
        std::string error;
        EXPECT_FALSE(PlayerPrefs::Decode(c.text, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(PlayerPrefsTest, ACorruptStoreIsNeverOverwrittenBySavingAgain) {
    put(store, "garbage that is not a store");
    reopen();
    // The damaged file is already set aside when the store opens, so this save writes to a free
    // name and cannot replace it.
    PlayerPrefs::SetString("fresh", "1");
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::path aside = store;
    aside += ".corrupt-1";
    EXPECT_EQ(read(aside), "garbage that is not a store");
    // A second damaged store gets its own name.
    put(store, "more garbage");
    reopen();
    fs::path aside2 = store;
    aside2 += ".corrupt-2";
    EXPECT_EQ(read(aside2), "more garbage");
    EXPECT_EQ(read(aside), "garbage that is not a store");
}

TEST_F(PlayerPrefsTest, AnUnreadableStoreIsSetAside) {
    // A folder can be moved aside by name just as a file can, after which the save is able to
    // create a regular file there.
    fs::create_directories(store);  // a folder where the file should be
    reopen();
    EXPECT_TRUE(Debug::CapturedContains("cannot be read"));
    PlayerPrefs::SetString("k", "v");
    EXPECT_TRUE(PlayerPrefs::Save());
    fs::path aside = store;
    aside += ".corrupt-1";
    EXPECT_TRUE(Files::IsDirectory(aside));
    reopen();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheLastGoodStore) {
    PlayerPrefs::SetString("energy", "ten");
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string before = read(store);
    // Leaves only this test's next two save attempts in the trace.
    Trace::Clear();

    PlayerPrefs::SetString("energy", "eleven");
    Files::FailNextWrites(1);  // the disk is full
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(Debug::CapturedContains("preferences not saved"));
    EXPECT_EQ(read(store), before);
    // The folder holds a single entry, the old store, so the failed write must leave no partial or
    // temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(store.parent_path()), {}), 1);
    EXPECT_EQ(PlayerPrefs::GetString("energy"), "eleven");  // still held, saved by the next good save
    EXPECT_TRUE(PlayerPrefs::Save());
    // Failed and successful attempts are both traced, in order, so the first event is the failure.
    ASSERT_EQ(Trace::EventsOf("save").size(), 2u);
    EXPECT_EQ(Trace::EventsOf("save")[0].details, "prefs failed");
    reopen();
    EXPECT_EQ(PlayerPrefs::GetString("energy"), "eleven");
}

TEST_F(PlayerPrefsTest, SavingBelowAFileFailsWithALogLine) {
    put(dir / "blocker", "a regular file");
    // Opening is not where this fails: the values are still accepted in memory, and the impossible
    // folder is reported by Save.
    PlayerPrefs::Open(dir / "blocker" / "prefs.store");
    PlayerPrefs::SetString("k", "v");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(Debug::CapturedContains("cannot create the folder"));
    EXPECT_EQ(read(dir / "blocker"), "a regular file");
}

}  // namespace
