/*
 * Checks web addresses, records the accepted ones and, when enabled, starts an opener process for
 * each. OpenURL is the path through it: IsWebAddress decides, g_opened takes the address, then
 * spawnOpener launches the command. One mutex guards the opener settings, another the count of
 * running children, which detached threads lower as they reap them and WaitForOpeners watches.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"

extern char** environ;

namespace {
std::mutex g_mutex;
std::vector<std::string> g_opened;
bool g_openerEnabled = false;
std::vector<std::string> g_opener{"xdg-open"};
// Opener processes not yet reaped; the reaper threads are detached, so nothing is left to join at exit.
std::mutex g_reapMutex;
std::condition_variable g_reapDone;
int g_running = 0;

// Starts the opener with the address as its own argument; the child is reaped off the main thread.
bool spawnOpener(const std::vector<std::string>& command, const std::string& url) {
    std::vector<std::string> args = command;
    args.push_back(url);
    // Pointers are taken only after the last push_back, since growing args could move its strings;
    // args must then stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        Debug::LogError("cannot start " + command[0] + " to open a web address: " + std::strerror(rc));
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_reapMutex);
        // Counted before the reaper thread exists, so its decrement cannot come first.
        ++g_running;
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(g_reapMutex);
        --g_running;
        g_reapDone.notify_all();
    }).detach();
    return true;
}
}  // namespace

bool Application::IsWebAddress(const std::string& url) {
    std::string head;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    size_t hostStart;
    if (head.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (head.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    return !host.empty() && host[0] != ':' && host[0] != '-';
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        // Only the first 100 bytes are logged, with control characters shown as '?', so a bad
        // address cannot break up the log line.
        std::string shown;
        for (unsigned char c : url.substr(0, 100))
            shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        Debug::LogError("refused to open \"" + shown + "\": only http and https addresses are opened");
        return false;
    }
    std::vector<std::string> opener;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Recorded before any launch, so an address stays in the list even when the opener is
        // disabled or fails to start.
        g_opened.push_back(url);
        if (!g_openerEnabled) {
            Trace::Event("url", url);
            return true;
        }
        opener = g_opener;
    }
    Trace::Event("url", url);
    std::lock_guard<std::mutex> lock(g_mutex);
    return spawnOpener(opener, url);
}

void Application::SetExternalOpenerEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_openerEnabled = enabled;
}

bool Application::ExternalOpenerEnabled() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_openerEnabled;
}

void Application::SetExternalOpener(const std::vector<std::string>& command) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // An empty command falls back to the default because spawnOpener needs a first element as the
    // program name.
    g_opener = command.empty() ? std::vector<std::string>{"xdg-open"} : command;
}

void Application::WaitForOpeners() {
    std::unique_lock<std::mutex> lock(g_reapMutex);
    g_reapDone.wait(lock, [] { return g_running == 0; });
}

const std::vector<std::string>& Application::OpenedURLs() {
    return g_opened;
}

void Application::Reset() {
    // Waits before taking g_mutex, so other callers are not held up while children finish.
    WaitForOpeners();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_opened.clear();
    g_openerEnabled = false;
    g_opener = {"xdg-open"};
}
