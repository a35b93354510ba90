/*
 * Keeps permission grants and preset user answers in memory and plays through the request flow. A
 * request settles its outcome at once from the present grants and answers, but the new grant and
 * the callback wait in the main thread's queue, so a check made before then still sees the old
 * state.
 */
#include "engine/platform/Permission.h"

#include <map>

#include "engine/core/MainThread.h"

namespace {
std::map<std::string, bool> g_granted;  // absent: granted
std::map<std::string, bool> g_answer;   // absent: grant
std::vector<std::string> g_requests;
}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& name) {
    auto it = g_granted.find(name);
    return it == g_granted.end() || it->second;
}

void Permission::RequestUserPermission(const std::string& name, const PermissionCallbacks& callbacks) {
    RequestUserPermissions({name}, callbacks);
}

void Permission::RequestUserPermissions(const std::vector<std::string>& names,
                                        const PermissionCallbacks& callbacks) {
    for (const auto& name : names) {
        g_requests.push_back(name);
        bool grant = HasUserAuthorizedPermission(name);
        if (!grant) {
            auto it = g_answer.find(name);
            grant = it == g_answer.end() || it->second;
        }
        // Captures copies, since the caller's objects may be gone when this runs. The grant is
        // stored before the callback, so a check inside the callback already succeeds; a denial
        // stores nothing.
        MainThread::post([name, grant, callbacks] {
            if (grant) g_granted[name] = true;
            const auto& cb = grant ? callbacks.PermissionGranted : callbacks.PermissionDenied;
            if (cb) cb(name);
        });
    }
}

void Permission::SetGranted(const std::string& name, bool granted) {
    g_granted[name] = granted;
}

void Permission::SetRequestAnswer(const std::string& name, bool grant) {
    g_answer[name] = grant;
}

const std::vector<std::string>& Permission::Requests() {
    return g_requests;
}

void Permission::Reset() {
    g_granted.clear();
    g_answer.clear();
    g_requests.clear();
}
