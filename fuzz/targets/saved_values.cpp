// The saved values as the store holds them (one line of the input per saved value index, then the herd
// name and the player name): loaded whole as the start scene does, names filtered, every value within
// its range.
#include <sstream>

#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "services/SaveLoad.h"

FUZZ_TARGET(saved_values) {
    Fuzz::GameWorld world(3);
    std::istringstream in(Fuzz::Text(data, size));
    std::string line;
    for (int index = 1; index <= 19 && std::getline(in, line); ++index)
        if (!SaveLoad::keyOf(index).empty()) PlayerPrefs::SetString(SaveLoad::keyOf(index), line);
    if (std::getline(in, line)) PlayerPrefs::SetString(SaveLoad::kHerdNameKey, line);
    if (std::getline(in, line)) PlayerPrefs::SetString(SaveLoad::kPlayerNameKey, line);

    Fuzz::LoadSavedGameInRange();
    for (int index = 1; index <= 19; ++index) {
        const std::string stored = PlayerPrefs::GetString(SaveLoad::keyOf(index));
        const auto n = SaveLoad::parseInt32(SaveLoad::unscramble(stored));
        if (n)
            FUZZ_CHECK(SaveLoad::parseInt32(SaveLoad::unscramble(SaveLoad::scramble(std::to_string(*n)))) ==
                       n);
    }
}
