#pragma once
// The engine's frames on the simulated clock at a fixed frame time, as the scene tests run them.
#include <functional>

#include "engine/core/Engine.h"

class SimulatedClock {
  public:
    explicit SimulatedClock(double frameTime) : dt(frameTime) {}
    const double dt;

    void tick(int frames = 1) const {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(dt);
    }
    void tickFor(double seconds) const { tick(static_cast<int>(seconds / dt + 0.5)); }
    // Ticks until pred holds (checked after each frame) or `seconds` have passed; true when it held.
    bool tickUntil(const std::function<bool()>& pred, double seconds) const {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            tick();
            if (pred()) return true;
        }
        return pred();
    }
};
