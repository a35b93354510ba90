/*
 * Keeps the fuzz targets by name, runs one on an input and reports broken invariants. Run clears
 * the trace and the captured log after the target returns, so that they don't pile up over many
 * inputs.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Trace.h"

namespace Fuzz {

namespace {
std::function<void(const std::string&)>& failHandler() {
    static std::function<void(const std::string&)> h;
    return h;
}
}  // namespace

std::map<std::string, FuzzFunction>& Targets() {
    // Built on first use, so Register works even during static initialisation.
    static std::map<std::string, FuzzFunction> targets;
    return targets;
}

bool Register(const char* name, FuzzFunction function) {
    // A second registration under the same name replaces the first.
    Targets()[name] = function;
    return true;
}

void Run(FuzzFunction target, const uint8_t* data, size_t size) {
    target(data, size);
    Trace::Clear();
    Debug::ClearCaptured();
}

void Fail(const char* what, const char* file, int line) {
    const std::string text = std::string(file) + ":" + std::to_string(line) + ": invariant broken: " + what;
    // A handler that throws leaves here before the abort; one that returns does not prevent it.
    if (failHandler()) failHandler()(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

void SetFailHandler(std::function<void(const std::string&)> handler) {
    failHandler() = std::move(handler);
}

void QuietEngine() {
    static const bool done = [] {
        InstallEngineModules();
        Debug::SetMuted(true);
        return true;
    }();
    (void)done;
}

}  // namespace Fuzz
