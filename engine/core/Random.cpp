/*
 * Each draw takes the next scripted number if one is queued and otherwise uses the seeded Mersenne
 * Twister.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace {
std::mt19937 g_gen(12345u);
std::deque<double> g_script;
uint64_t g_draws = 0;

bool scripted(double& out) {
    ++g_draws;
    if (g_script.empty()) return false;
    out = g_script.front();
    g_script.pop_front();
    return true;
}
}  // namespace

namespace Random {
// Leaves queued scripted numbers in place; ClearScript() drops those.
void InitState(uint32_t seed) {
    g_gen.seed(seed);
    g_draws = 0;
}

int Range(int a, int b) {
    if (a > b) std::swap(a, b);
    double s;
    if (scripted(s)) {
        double c = std::clamp(s, static_cast<double>(a), static_cast<double>(b));
        return static_cast<int>(c);
    }
    // 64-bit arithmetic keeps even the full int range from overflowing. Range(0, 9) has span 10,
    // so a raw draw of 2^31 gives (2^31 * 10) >> 32 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    uint64_t r = (static_cast<uint64_t>(g_gen()) * span) >> 32;
    return static_cast<int>(a + static_cast<int64_t>(r));
}

float Range(float a, float b) {
    double s;
    if (scripted(s)) return static_cast<float>(s);
    double u = g_gen() / 4294967296.0;  // [0, 1)
    float v = static_cast<float>(a + (static_cast<double>(b) - a) * u);
    // Rounding to float can step past a bound, so the result is clamped.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float value() {
    double s;
    if (scripted(s)) return static_cast<float>(s);
    return static_cast<float>(g_gen() / 4294967295.0);
}

void ScriptNext(std::initializer_list<double> values) { g_script.insert(g_script.end(), values); }
void ClearScript() { g_script.clear(); }
size_t ScriptedLeft() { return g_script.size(); }
uint64_t DrawCount() { return g_draws; }
}  // namespace Random
