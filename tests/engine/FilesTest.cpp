/*
 * Checks file reading, whole-file writing, copying, moving, listing and name checking against real
 * files in a folder made fresh for each fixture test. The helpers read and write with plain
 * streams, so that a result is judged without the code under test. Simulated write failures and
 * the captured log are shared by the process, which is why the fixture resets them around each
 * test. Many tests end by counting or probing the folder's entries, since an operation must leave
 * neither a partial target nor a temporary file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the unique ending over the six X characters in place, so the template has
        // to be a writable array and not a string literal.
        char tmpl[] = "/tmp/fenwisp-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Files::FailNextWrites(0);
    }
    void TearDown() override {
        // A write failure that a test asked for but did not use up would otherwise hit the first
        // write of a later test.
        Files::FailNextWrites(0);
        fs::remove_all(dir);
        Debug::SetMuted(false);
    }
    static std::string read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Everything in the folder: no temporary file may be left behind.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
};

TEST_F(FilesTest, WriteReplacesWholeFileAndReadsBackEveryByte) {
    fs::path f = dir / "tile";
    static const char raw[] = "line 1\nline 2\0with nul\r\n\xff";
    std::string text(raw, sizeof raw - 1);
    ASSERT_TRUE(Files::WriteText(f, "old old old old"));
    ASSERT_TRUE(Files::WriteText(f, text));
    std::string back;
    ASSERT_TRUE(Files::ReadText(f, back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, ReadingAMissingFileSaysNotFoundWithoutLogging) {
    // The output starts filled to show that a failed read empties it, so a caller cannot mistake
    // old content for the file's.
    std::string out = "stale";
    FileResult r = Files::ReadText(dir / "nothing", out);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.notFound);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Debug::Captured().empty());
    // A folder is not a file: that is an error, and logged.
    r = Files::ReadText(dir, out);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.notFound);
    EXPECT_TRUE(Debug::CapturedContains("it is a folder"));
}

TEST_F(FilesTest, ALimitedReadRefusesWhatIsLongerAndReadsPipesUpToIt) {
    put(dir / "ten", "0123456789");
    struct Case {
        fs::path file;
        size_t limit;
        bool ok;
        const char* why;
    };
    // A limit of 0 means none, and a file exactly as long as the limit still passes: ten bytes are
    // fine with 10 and refused with 9. For the good cases the expected reason is empty, which find
    // matches in whatever the error holds.
    const Case cases[] = {
        {dir / "ten", 0, true, ""},
        {dir / "ten", 10, true, ""},
        {dir / "ten", 9, false, "larger than 9 bytes"},
        {"/dev/zero", 1 << 20, false, "larger than 1048576 bytes"},  // an endless stream ends at the limit
        {"/dev/zero", 0, false, "not a regular file"},               // and without a limit is not read
        {dir, 100, false, "it is a folder"},
    };
    for (const Case& c : cases) {
        std::string out;
        const FileResult r = Files::ReadText(c.file, out, c.limit);
        EXPECT_EQ(r.ok, c.ok) << c.file << " " << c.limit;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        if (!c.ok) {
            EXPECT_TRUE(out.empty());
        }
    }
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs its
    // own thread. The read ends when that thread closes its stream, and the join comes after it
    // because joining first would wait forever.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "tap 1 2\n"; });
    std::string out;
    EXPECT_TRUE(Files::ReadText(fifo, out, 100).ok);
    writer.join();
    EXPECT_EQ(out, "tap 1 2\n");
}

TEST_F(FilesTest, TemporariesOfWritersThatDiedAreRemovedAndNoOtherFile) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves with _exit so that it does not run the test program's exit handlers or
    // flush its copied output buffers a second time. Waiting for it then matters too: until it is
    // reaped, its process id still counts as in use.
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // a process id that is free now
    const std::string dead = std::to_string(child), self = std::to_string(::getpid());
    // The flag says whether the file must survive. A file goes only if its name has the leading
    // dot, the process id and the counter, and that process is gone. Process 1 stands for another
    // process that is running.
    const std::vector<std::pair<std::string, bool>> files = {
        {".prefs.store.tmp-" + dead + "-0", false},
        {".buildings_roads_19295_24640.tmp-" + dead + "-12", false},
        {".prefs.store.tmp-" + self + "-1", true},  // this process may be writing it right now
        {".prefs.store.tmp-1-1", true},             // so may a process that still runs
        {"prefs.store", true},
        {"prefs.store.tmp-" + dead + "-0", true},  // not a name the writer makes
        {".prefs.store.tmp-" + dead, true},
    };
    for (const auto& [name, kept] : files) put(dir / name, "x");
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir), 2);
    for (const auto& [name, kept] : files) EXPECT_EQ(fs::exists(dir / name), kept) << name;
}

TEST_F(FilesTest, AFailingWriteLeavesTheOldFileAndNoTemporaryFile) {
    fs::path f = dir / "prefs";
    ASSERT_TRUE(Files::WriteText(f, "the good old text"));
    // The simulated failure reads as a full disk. The old text must survive it, so the new content
    // may not be written straight into the target file.
    Files::FailNextWrites(1);
    FileResult r = Files::WriteText(f, std::string(100000, 'x'));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
    EXPECT_TRUE(Debug::CapturedContains("cannot write"));
    EXPECT_EQ(read(f), "the good old text");
    EXPECT_EQ(entries(), 1u);
    EXPECT_TRUE(Files::WriteText(f, "next"));  // only one write was to fail
    EXPECT_EQ(read(f), "next");
}

TEST_F(FilesTest, WritesIntoMissingOrBlockedFoldersFailWithAReason) {
    put(dir / "plain", "a file, not a folder");
    for (const fs::path& target : {dir / "missing" / "f", dir / "plain" / "f"}) {
        // The log is cleared for each target, so the second failure has to write its own message
        // and cannot pass on the first one's.
        Debug::ClearCaptured();
        FileResult r = Files::WriteText(target, "x");
        EXPECT_FALSE(r.ok) << target;
        EXPECT_FALSE(r.error.empty());
        EXPECT_FALSE(Debug::Captured().empty());
    }
    EXPECT_EQ(read(dir / "plain"), "a file, not a folder");
}

TEST_F(FilesTest, CreateDirectoriesMakesParentsAndReportsAFileInTheWay) {
    EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b" / "c"));
    EXPECT_TRUE(Files::IsDirectory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(Files::CreateDirectories(dir / "a"));  // already there
    // A plain file blocks the way twice: as the parent of the wanted folder, and then as the
    // wanted folder itself. Only an existing folder counts as success.
    put(dir / "f", "");
    EXPECT_FALSE(Files::CreateDirectories(dir / "f" / "sub"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "f"));
}

TEST_F(FilesTest, CreateDirectoriesReportsFoldersThatCannotBeLookedUp) {
    // A link that points to itself cannot be resolved, and a name of 300 characters is longer than
    // the file system takes. Both make the lookup itself fail, where the throwing forms of
    // std::filesystem would raise an exception. Callers must get a result with a reason instead.
    fs::create_symlink(dir / "loop", dir / "loop");
    const fs::path cases[] = {dir / std::string(300, 'n') / "sub", dir / "loop" / "sub"};
    for (const fs::path& p : cases) {
        FileResult r;
        EXPECT_NO_THROW(r = Files::CreateDirectories(p)) << p;
        EXPECT_FALSE(r.ok) << p;
        EXPECT_FALSE(r.error.empty()) << p;
    }
}

TEST_F(FilesTest, CopyNeverOverwritesAndNeverLeavesAPartialTarget) {
    put(dir / "src", "tile data");
    put(dir / "kept", "existing");
    EXPECT_EQ(Files::Copy(dir / "src", dir / "dst"), CopyResult::Copied);
    EXPECT_EQ(read(dir / "dst"), "tile data");
    EXPECT_EQ(Files::Copy(dir / "src", dir / "kept"), CopyResult::AlreadyExists);
    EXPECT_EQ(read(dir / "kept"), "existing");

    std::string error;
    EXPECT_EQ(Files::Copy(dir / "no-such", dir / "dst2", &error), CopyResult::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Files::Exists(dir / "dst2"));

    // This time the source is fine and the writing fails, so the target name must stay free just
    // as it does for a missing source.
    Files::FailNextWrites(1);
    EXPECT_EQ(Files::Copy(dir / "src", dir / "dst3"), CopyResult::Failed);
    EXPECT_FALSE(Files::Exists(dir / "dst3"));
    EXPECT_EQ(entries(), 3u);  // src, kept, dst: no temporary file
}

TEST_F(FilesTest, ListGivesSortedFileNamesOnly) {
    // The files are made in reverse order, so the sorted result does not come from the order of
    // creation.
    put(dir / "b", "");
    put(dir / "a", "");
    fs::create_directory(dir / "sub");
    auto names = Files::List(dir);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(Files::List(dir / "missing"));
    EXPECT_TRUE(Debug::CapturedContains("cannot list"));
}

TEST_F(FilesTest, MoveNoReplaceKeepsAnExistingTarget) {
    put(dir / "a", "A");
    put(dir / "b", "B");
    // The refusal has to leave the target's content alone; a plain rename would replace it
    // silently.
    EXPECT_FALSE(Files::MoveNoReplace(dir / "a", dir / "b"));
    EXPECT_EQ(read(dir / "b"), "B");
    EXPECT_TRUE(Files::MoveNoReplace(dir / "a", dir / "c"));
    EXPECT_EQ(read(dir / "c"), "A");
    EXPECT_FALSE(Files::Exists(dir / "a"));
}

TEST(FileNames, OnlySingleSafeComponentsPass) {
    Debug::SetMuted(true);
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"buildings_roads_landuse_water_19295_24640", true},
        {"settings.ini", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../prefs.store", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"x..y", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {std::string(256, 'a'), false},
        {std::string(255, 'a'), true},
    };
    // Two dots in a row are refused anywhere in a name, so "x..y" fails although it names no
    // parent folder. The longest name allowed is 255 characters. ChildPath applies such a check
    // before joining and gives no path when the name could lead out of the folder.
    for (const auto& c : cases) EXPECT_EQ(Files::IsSafeFileName(c.name), c.safe) << "\"" << c.name << "\"";
    EXPECT_EQ(Files::ChildPath("/data", "tile_1_2"), fs::path("/data/tile_1_2"));
    EXPECT_FALSE(Files::ChildPath("/data", "../../etc/passwd"));
    Debug::SetMuted(false);
}

}  // namespace
