#pragma once
// A debug panel of five buttons down the right edge, each requesting one runtime permission and
// logging the outcome. Only scenes that carry it show it.
#include <string>

#include "engine/core/Component.h"

class PermissionTest : public Behaviour {
  public:
    static inline const std::string PHONE_PERMISSION = "android.permission.READ_PHONE_STATE";
    static inline const std::string STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
    static inline const std::string NETWORK_PERMISSION = "android.permission.ACCESS_NETWORK_STATE";
    static inline const std::string WIFI_PERMISSION = "android.permission.ACCESS_WIFI_STATE";
    static inline const std::string INTERNET_PERMISSION = "android.permission.INTERNET";
    static inline const std::string FINELOCATION_PERMISSION = "android.permission.ACCESS_FINE_LOCATION";

    std::string Permission_Name;  // the permission of the last press

    void OnGUI() override;

  private:
    void request(const std::string& permission);
    static void checkGranted(const std::string& permission);
};
