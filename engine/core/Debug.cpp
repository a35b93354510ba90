/*
 * Keeps two in-memory records, log lines and trace events, behind one mutex. Each log line goes
 * through emit, which captures it without its level, prints it unless muted, and passes it with
 * its level to the trace as kind "log". Events carry the engine's time and frame and are also
 * written to a trace file while one is open.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace {
std::mutex g_logMutex;
std::vector<std::string> g_captured;
bool g_muted = false;

std::vector<TraceEvent> g_events;
std::ofstream g_traceFile;

void emit(const char* level, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_captured.push_back(text);
        if (!g_muted) std::fprintf(stderr, "%s%s\n", level, text.c_str());
    }
    // The lock above must be released first: Trace::Event takes the same non-recursive mutex, and
    // locking it twice in one thread could hang.
    Trace::Event("log", std::string(level) + text);
}
}  // namespace

namespace Debug {
void Log(const std::string& text) { emit("", text); }
void LogWarning(const std::string& text) { emit("warning: ", text); }
void LogError(const std::string& text) { emit("error: ", text); }
const std::vector<std::string>& Captured() { return g_captured; }
void ClearCaptured() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_captured.clear();
}
bool CapturedContains(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (auto& line : g_captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}
void SetMuted(bool muted) { g_muted = muted; }
}  // namespace Debug

namespace Trace {
void Event(const std::string& kind, const std::string& details) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    TraceEvent e{Time::timeAsDouble, Time::frameCount, kind, details};
    if (g_traceFile.is_open()) {
        char head[64];
        // At 1.25 s in frame 75 the line starts with 1.250 75.
        std::snprintf(head, sizeof head, "%.3f %d ", e.time, e.frame);
        std::string line = details;
        // Line breaks become blanks so that each event stays one line of the file.
        for (char& c : line)
            if (c == '\n') c = ' ';
        g_traceFile << head << kind << ' ' << line << '\n';
        // Flushing each event keeps the file current if the program stops abruptly.
        g_traceFile.flush();
    }
    // Keep memory bounded on long runs; tests read recent events.
    if (g_events.size() > 200000) g_events.erase(g_events.begin(), g_events.begin() + 100000);
    g_events.push_back(std::move(e));
}
const std::vector<TraceEvent>& Events() { return g_events; }
std::vector<TraceEvent> EventsOf(const std::string& kind) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<TraceEvent> out;
    for (auto& e : g_events)
        if (e.kind == kind) out.push_back(e);
    return out;
}
void Clear() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_events.clear();
}
bool OpenFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    // A stream that is still open would refuse a second open.
    g_traceFile.close();
    g_traceFile.open(path, std::ios::out | std::ios::trunc);
    return g_traceFile.is_open();
}
void CloseFile() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_traceFile.close();
}
}  // namespace Trace
