/*
 * Draws the buttons and turns a press into a permission request whose answer comes back through
 * callbacks. The outcome is seen only in the log, as short codes: a grant on Android gives C1, A1,
 * A2 and D2, a refusal C2.
 */
#include "services/PermissionTest.h"

#include "engine/core/Debug.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Permission.h"

void PermissionTest::OnGUI() {
    struct Row {
        const char* label;
        const std::string* permission;
    };
    const Row rows[5] = {{"state", &PHONE_PERMISSION},
                         {"storage", &STORAGE_PERMISSION},
                         {"network", &NETWORK_PERMISSION},
                         {"wifi", &WIFI_PERMISSION},
                         {"internet", &INTERNET_PERMISSION}};
    const float left = static_cast<float>(Screen::width) - 200;
    // Button i starts 80 pixels further down for each step, so "network", the third, is at 160.
    for (int i = 0; i < 5; ++i)
        if (GUI::Button(Rect(left, 80.0f * static_cast<float>(i), 200, 80), rows[i].label))
            request(*rows[i].permission);
}

void PermissionTest::request(const std::string& permission) {
    Permission_Name = permission;
    PermissionCallbacks callbacks;
    callbacks.PermissionGranted = [](const std::string& name) {
        Debug::Log("Permission C1");
        checkGranted(name);
    };
    callbacks.PermissionDenied = [](const std::string&) { Debug::Log("Permission C2"); };
    Permission::RequestUserPermission(permission, callbacks);
}

void PermissionTest::checkGranted(const std::string& permission) {
    Debug::Log("Permission A1");
    // Elsewhere than on Android there is nothing to ask, so the value stays true and the log ends
    // with D2.
    bool granted = true;
    if (Application::isAndroid()) {
        Debug::Log("Permission A2");
        granted = Permission::HasUserAuthorizedPermission(permission);
    }
    Debug::Log(granted ? "Permission D2" : "Permission D1");
}
