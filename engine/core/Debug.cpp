#include "engine/core/Debug.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace {
std::mutex g_logMutex;
std::deque<std::string> g_captured;
bool g_muted = false;

std::vector<TraceEvent> g_events;
std::ofstream g_traceFile;
bool g_traceWriteFailed = false;

void emit(const char* level, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        if (g_captured.size() >= Debug::kCapturedLines) g_captured.pop_front();
        g_captured.push_back(text);
        if (!g_muted) std::fprintf(stderr, "%s%s\n", level, Debug::Printable(text).c_str());
    }
    Trace::Event("log", std::string(level) + text);
}
}  // namespace

namespace Debug {
void Log(const std::string& text) { emit("", text); }
void LogWarning(const std::string& text) { emit("warning: ", text); }
void LogError(const std::string& text) { emit("error: ", text); }
std::vector<std::string> Captured() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return std::vector<std::string>(g_captured.begin(), g_captured.end());
}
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
void SetMuted(bool muted) {
    std::lock_guard<std::mutex> lock(g_logMutex);  // workers log too
    g_muted = muted;
}

std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    char hex[8];
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // C1 controls in UTF-8 (U+0080 to U+009F); some terminals act on them as escape sequences.
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[++i]));
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
}  // namespace Debug

namespace Trace {
void Event(const std::string& kind, const std::string& details) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    TraceEvent e{Time::timeAsDouble, Time::frameCount, kind, details};
    if (g_traceFile.is_open()) {
        char head[64];
        std::snprintf(head, sizeof head, "%.3f %d ", e.time, e.frame);
        g_traceFile << head << kind << ' ' << Debug::Printable(details) << '\n';
        g_traceFile.flush();
        if (!g_traceFile) {
            // Reported when the file is closed; later lines are not attempted.
            g_traceWriteFailed = true;
            g_traceFile.close();
        }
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
    g_traceFile.close();
    g_traceWriteFailed = false;
    g_traceFile.open(path, std::ios::out | std::ios::trunc);
    return g_traceFile.is_open();
}
bool CloseFile() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_traceFile.is_open()) {
        g_traceFile.close();
        if (!g_traceFile) g_traceWriteFailed = true;
    }
    const bool ok = !g_traceWriteFailed;
    g_traceWriteFailed = false;
    return ok;
}
}  // namespace Trace
