#pragma once
// The map's geo maths rounds intermediate values to single precision at fixed steps; vertices and tile
// edges land where the game expects only when these steps are kept.
#include <cfloat>
#include <cmath>

namespace Kartovel::Helpers {
// Nearest single-precision value; out-of-range values become infinities instead of undefined behaviour.
inline float ToSingle(double v) {
    if (v > static_cast<double>(FLT_MAX) || v < -static_cast<double>(FLT_MAX)) {
        // Values just above FLT_MAX still round down to it.
        const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        if (v >= limit) return HUGE_VALF;
        if (v <= -limit) return -HUGE_VALF;
        return v > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(v);
}

// Rounds to single precision and back.
inline double SingleRound(double v) {
    return static_cast<double>(ToSingle(v));
}
}  // namespace Kartovel::Helpers
