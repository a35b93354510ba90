// The preference store file: a file that reads is one the writer could have written (it reads back the
// same after a rewrite) and loads as a saved game with every value within its range; any other file is
// refused whole.
#include <map>

#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"

FUZZ_TARGET(prefs_store) {
    std::map<std::string, std::string> values;
    std::string error;
    const bool ok = PlayerPrefs::Decode(Fuzz::Text(data, size), values, error);
    if (!ok) {
        FUZZ_CHECK(values.empty());
        return;
    }
    std::map<std::string, std::string> again;
    FUZZ_CHECK(PlayerPrefs::Decode(PlayerPrefs::Encode(values), again, error));
    FUZZ_CHECK(again == values);

    Fuzz::GameWorld world(3);
    for (const auto& [key, value] : values) PlayerPrefs::SetString(key, value);
    Fuzz::LoadSavedGameInRange();
}
