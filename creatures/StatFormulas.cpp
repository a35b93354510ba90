/*
 * Computes star-scaled stats in 64-bit whole numbers and clamps the result to int on the way out.
 */
#include "creatures/StatFormulas.h"

#include <cstdint>
#include <limits>

namespace {

int saturate(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// C++ division truncates toward zero, as the game's truncate does.
int64_t scaled(int64_t amount, int stars) {
    // Multiplying first keeps the fraction until the end: 7 at 5 stars is 7 x 25 / 20 = 8.
    return amount * (2 * static_cast<int64_t>(stars) + 15) / 20;
}

}  // namespace

int StatFormulas::starScaled(int amount, int stars) {
    return saturate(scaled(amount, stars));
}

int StatFormulas::maxHealth(int baseHealth, int level, int stars) {
    return saturate(scaled(static_cast<int64_t>(baseHealth) + level, stars));
}

int StatFormulas::attackMax(int level, int stars) {
    const int a = starScaled(level / 4 + 1, stars);
    // Level 1 without stars gives 1 x 15 / 20 = 0, which is raised to 1.
    return a < 1 ? 1 : a;
}
