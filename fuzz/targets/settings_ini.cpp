// settings.ini: any text leaves every setting with a value of its kind.
#include <cmath>

#include "engine/platform/Settings.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(settings_ini) {
    Fuzz::QuietEngine();
    Settings::Reset();
    Settings::LoadFileText(Fuzz::Text(data, size), "settings.ini");
    for (const std::string& key : Settings::Keys()) {
        (void)Settings::Get(key);
        FUZZ_CHECK(std::isfinite(Settings::GetDouble(key)));
        (void)Settings::GetInt(key);
        (void)Settings::GetBool(key);
    }
    FUZZ_CHECK(!Settings::Describe().empty());
    Settings::Reset();
}
