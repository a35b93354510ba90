#pragma once
// What the targets that drive game code share: a fresh world for each input, objects kept from one
// input to the next, and the saved game loaded as the start scene loads it.
#include <cstdint>

#include "engine/core/Object.h"

namespace Fuzz {

// A store path whose folder lies under a file, so that no save can create it, not even as root: the
// store lives in memory only and no input sees what an earlier one saved.
constexpr const char* kMemoryOnlyStore = "/dev/null/fenwisp-fuzz/prefs.store";

// One input's game: the quiet engine reset, the game state at its initial values, random draws from
// `seed`, and an empty memory-only store. All of it is reset again when the world ends, also when an
// invariant breaks in the middle.
class GameWorld {
  public:
    explicit GameWorld(uint32_t seed);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
};

// An object that a target builds once and keeps for later inputs; built again once it is gone, as it is
// after another target of the same program has reset the engine.
template <class T, class Build>
T* Kept(ObjectRef<T>& kept, Build build) {
    if (!kept) kept = ObjectRef<T>(build());
    return kept.get();
}

// Loads the saved game from the open store as the start scene does (names filtered), then checks that
// every loaded number lies in its range: within those no later sum or step on it can overflow.
void LoadSavedGameInRange();

}  // namespace Fuzz
