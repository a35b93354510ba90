#pragma once
// The app as the game sees it: its folders, its platform and opening web addresses.
//
// OpenURL takes only http and https addresses (with a host and no spaces or control characters);
// anything else is refused with a log line. Accepted addresses are recorded (tests read them) and,
// when the app has enabled it, handed to the desktop's opener (xdg-open) as one argument of a
// spawned process - never through a shell. Headless runs and tests leave it disabled.
#include <string>
#include <vector>

#include "engine/platform/AppPaths.h"

class Application {
  public:
    static std::string persistentDataPath() { return AppPaths::PersistentDataPath().string(); }
    static std::string streamingAssetsPath() { return AppPaths::StreamingAssetsPath().string(); }
    // The desktop build is not Android; Android-only branches take their desktop path.
    static bool isAndroid() { return false; }

    // True when the address was accepted (and, with the opener enabled, the opener was started).
    static bool OpenURL(const std::string& url);
    static bool IsWebAddress(const std::string& url);

    static void SetExternalOpenerEnabled(bool enabled);
    static bool ExternalOpenerEnabled();
    // The opener program and its leading arguments; the address is appended as the last argument.
    static void SetExternalOpener(const std::vector<std::string>& command);
    // Waits for the opener processes started so far (tests).
    static void WaitForOpeners();

    static const std::vector<std::string>& OpenedURLs();
    // Forgets the opened addresses and restores the opener defaults (disabled, xdg-open).
    static void Reset();
};
