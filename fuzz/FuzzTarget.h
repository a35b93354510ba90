#pragma once
// A fuzz target: a function that takes any bytes and must neither crash nor break an invariant of the
// reader it drives. Targets register by name; FuzzMain.cpp runs one under libFuzzer, and the test suite
// runs every file of fuzz/corpus/<name>/ through it, so a fixed fault stays fixed on any compiler.
//
//   FUZZ_TARGET(tile_json) {
//       auto doc = JsonDocument::Parse(std::string(reinterpret_cast<const char*>(data), size));
//       FUZZ_CHECK(doc != nullptr);
//   }
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

using FuzzFunction = void (*)(const uint8_t* data, size_t size);

namespace Fuzz {
// Every target linked into this program, by name.
std::map<std::string, FuzzFunction>& Targets();
bool Register(const char* name, FuzzFunction function);

// Runs a target on one input, then drops what the input logged and traced: kept, the log would grow
// from one input to the next, and libFuzzer would take every input for a possible leak and search the
// whole heap after it.
void Run(FuzzFunction target, const uint8_t* data, size_t size);

// A broken invariant: by default the message is printed and the process aborts (libFuzzer keeps the
// input); the corpus tests install a handler that throws instead.
[[noreturn]] void Fail(const char* what, const char* file, int line);
void SetFailHandler(std::function<void(const std::string&)> handler);

// The engine set up once for headless, quiet, repeatable runs (modules installed, log muted).
void QuietEngine();

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
}  // namespace Fuzz

#define FUZZ_TARGET(name)                                                                                   \
    static void fuzz_target_##name(const uint8_t* data, size_t size);                                       \
    [[maybe_unused]] static const bool fuzz_registered_##name = Fuzz::Register(#name, &fuzz_target_##name); \
    static void fuzz_target_##name([[maybe_unused]] const uint8_t* data, [[maybe_unused]] size_t size)

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : Fuzz::Fail(#cond, __FILE__, __LINE__))
