#pragma once
// The one seedable random source of the game.
//   Range(int a, int b): every whole number from a to b, both ends included. Bounds the wrong way
//     round draw from b to a, the same set.
//   Range(float a, float b): uniform from a to b (either order).
//   value: uniform in [0, 1], both ends included.
// Tests can seed it or script the next draws exactly: each scripted number is returned by the next
// draw of any kind (an int draw truncates it, clamped into its range).
#include <cstdint>
#include <cstddef>
#include <deque>
#include <initializer_list>

namespace Random {
void InitState(uint32_t seed);
int Range(int a, int b);
float Range(float a, float b);
inline float Range(float a, int b) { return Range(a, static_cast<float>(b)); }
inline float Range(int a, float b) { return Range(static_cast<float>(a), b); }
float value();
// Chance of 1 in n: a whole-number draw from 0 to n - 1 that comes out 0.
inline bool OneIn(int n) { return Range(0, n - 1) == 0; }

void ScriptNext(std::initializer_list<double> values);
void ClearScript();
size_t ScriptedLeft();
uint64_t DrawCount();  // draws made since InitState
}  // namespace Random
