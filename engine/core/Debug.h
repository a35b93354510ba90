#pragma once
// Plain debug lines. They go to stderr (unless muted) and to the trace; tests capture them.
#include <string>
#include <vector>

namespace Debug {
void Log(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

// Every line logged since the last ClearCaptured(), oldest first, with its level prefix removed.
const std::vector<std::string>& Captured();
void ClearCaptured();
bool CapturedContains(const std::string& fragment);
// When muted, lines are still captured and traced but not written to stderr.
void SetMuted(bool muted);
}  // namespace Debug
