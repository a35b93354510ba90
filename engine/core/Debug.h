#pragma once
// Plain debug lines. They go to stderr (unless muted) and to the trace; tests capture them.
#include <cstddef>
#include <string>
#include <vector>

namespace Debug {
void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

// The most recent lines logged since the last ClearCaptured() (at most kCapturedLines), oldest first,
// with their level prefix removed. A long run keeps only a ring of recent lines in memory.
constexpr size_t kCapturedLines = 4096;
std::vector<std::string> Captured();
void ClearCaptured();
bool CapturedContains(const std::string& fragment);
// When muted, lines are still captured and traced but not written to stderr.
void SetMuted(bool muted);

// The text with control characters (C0, DEL and C1) written as escapes ("\n", "\x1b", "\u009b"), so
// that text from outside cannot move the cursor, recolour a terminal or forge a line in a log or trace.
std::string Printable(const std::string& text);
}  // namespace Debug
