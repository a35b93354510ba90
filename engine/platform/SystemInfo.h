#pragma once
// What the game may know of the device. On the desktop the model and the Android SDK level are
// settings ("device.model", default "Desktop"; "android.sdkLevel", default 30). The unique identifier
// is a random id made once per install and kept in the file "device-id" of the persistent-data
// folder; it is not derived from any hardware id.
#include <filesystem>
#include <string>

class SystemInfo {
  public:
    static std::string deviceModel();
    static std::string deviceUniqueIdentifier();
    static int androidSdkLevel();

    static std::filesystem::path DeviceIdFile();
    // Forgets the identifier read so far, so that the next call reads the file again (tests).
    static void Reset();
};
