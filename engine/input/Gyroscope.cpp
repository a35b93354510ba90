/*
 * Decides whether a gyroscope exists and caches the answer, which SetSupported can override.
 */
#include "engine/input/Gyroscope.h"

#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/Settings.h"

namespace {
std::optional<bool> g_supported;  // unset: the setting
}  // namespace

bool Gyroscope::Supported() {
    if (!g_supported) {
        // Read only while nothing is cached, so a changed setting takes effect after
        // ResetProvider; an unknown name counts as none.
        const std::string provider = Settings::Get("gyro.provider");
        if (provider != "simulated" && provider != "none")
            Debug::LogError("unknown gyroscope provider \"" + provider + "\"; no gyroscope");
        g_supported = provider == "simulated";
    }
    return *g_supported;
}

void Gyroscope::SetSupported(bool supported) {
    g_supported = supported;
}

void Gyroscope::ResetProvider() {
    g_supported.reset();
}
