// An input script (--input FILE): events in time order, each with finite numbers.
#include <cmath>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(input_script) {
    const InputScript script = InputScript::Parse(Fuzz::Text(data, size));
    // Lies below zero so that a first event at time 0 passes.
    double last = -1;
    for (const InputScriptEvent& e : script.events()) {
        // Equal times are in order: 0, 2, 2 passes and 0, 2, 1 fails. The finite test is needed
        // for plus infinity, which the order test alone would let through.
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= last);
        last = e.time;
        FUZZ_CHECK(std::isfinite(e.from.x) && std::isfinite(e.from.y) && std::isfinite(e.to.x) &&
                   std::isfinite(e.to.y));
        FUZZ_CHECK(std::isfinite(e.duration) && e.duration >= 0);
        FUZZ_CHECK(std::isfinite(e.fromDistance) && std::isfinite(e.toDistance) && std::isfinite(e.scroll));
        FUZZ_CHECK(std::isfinite(e.euler.x) && std::isfinite(e.euler.y) && std::isfinite(e.euler.z));
    }
}
