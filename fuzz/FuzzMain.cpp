// libFuzzer's entry for a program built with exactly one target (see fuzz/CMakeLists.txt).
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFunction target = [] {
        if (Fuzz::Targets().size() != 1) {
            std::fprintf(stderr, "fuzz: expected one target in this program, found %zu\n",
                         Fuzz::Targets().size());
            std::abort();
        }
        return Fuzz::Targets().begin()->second;
    }();
    Fuzz::Run(target, data, size);
    return 0;
}
