#pragma once
// The run's trace: one line per notable event, "time frame kind details". Kinds in use: scene, log,
// http, screen, popup, gui-text, save, tile, sound. Kept in memory for tests and written to a file with
// --trace.
#include <string>
#include <vector>

struct TraceEvent {
    double time = 0;
    int frame = 0;
    std::string kind;
    std::string details;
};

namespace Trace {
void Event(const std::string& kind, const std::string& details);
const std::vector<TraceEvent>& Events();
std::vector<TraceEvent> EventsOf(const std::string& kind);
void Clear();
// Opens (truncates) the trace file; false when it cannot be written.
bool OpenFile(const std::string& path);
// Closes the trace file; false when any line could not be written to it (a full disk).
bool CloseFile();
}  // namespace Trace
