// The log and the trace on long runs and with text from outside: memory stays bounded, control
// characters never reach a terminal or the trace file raw, and a trace that cannot be written says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "tests/support/FileText.h"

namespace {

TEST(DebugLog, ControlCharactersAreEscapedAndEverythingElseKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, 40.7 %d \\ \"quoted\"", "plain text, 40.7 %d \\ \"quoted\""},
        {"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"C1 \xc2\x9b"
         "31m and \xc2\x85",
         "C1 \\u009b31m and \\u0085"},
        {"UTF-8 stays: Zürich 東京 \xc2\xa0", "UTF-8 stays: Zürich 東京 \xc2\xa0"},
        {"cut at the end \xc2", "cut at the end \xc2"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Debug::Printable(text), shown) << shown;
}

TEST(DebugLog, OnlyARingOfRecentLinesIsKept) {
    Debug::SetMuted(true);
    Debug::ClearCaptured();
    const size_t total = Debug::kCapturedLines * 3 + 5;
    for (size_t i = 0; i < total; ++i) Debug::Log("line " + std::to_string(i));
    const auto kept = Debug::Captured();
    ASSERT_EQ(kept.size(), Debug::kCapturedLines);
    EXPECT_EQ(kept.front(), "line " + std::to_string(total - Debug::kCapturedLines));
    EXPECT_EQ(kept.back(), "line " + std::to_string(total - 1));
    EXPECT_TRUE(Debug::CapturedContains("line " + std::to_string(total - 1)));
    EXPECT_FALSE(Debug::CapturedContains("line 0\n"));
    Debug::ClearCaptured();
}

TEST(DebugLog, TheTraceFileHoldsOneEscapedLinePerEventAndReportsAFailedWrite) {
    // Named by the process, so that suites running at once do not share it.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("fenwisp-trace-test-" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(Trace::OpenFile(file.string()));
    Trace::Event("http", "200 reply \x1b[31mred\nsecond line");
    EXPECT_TRUE(Trace::CloseFile());
    const std::string text = FileText(file);
    EXPECT_NE(text.find(" http 200 reply \\x1b[31mred\\nsecond line\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    std::filesystem::remove(file);

    // A full disk takes the open and refuses the bytes.
    ASSERT_TRUE(Trace::OpenFile("/dev/full"));
    Trace::Event("scene", "load SceneMap");
    EXPECT_FALSE(Trace::CloseFile());
    EXPECT_TRUE(Trace::CloseFile());  // nothing open any more: nothing failed since
}

}  // namespace
