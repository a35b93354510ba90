#pragma once
// Runtime permissions as the Android permission package offers them. Off Android every permission
// counts as granted and a request is granted. Tests can make a permission not granted and choose the
// user's answer to a request. Answers always arrive later on the main thread (frame step 3), never
// inside the request call.
#include <functional>
#include <string>
#include <vector>

struct PermissionCallbacks {
    std::function<void(const std::string&)> PermissionGranted;
    std::function<void(const std::string&)> PermissionDenied;
};

class Permission {
  public:
    static inline const std::string FineLocation = "android.permission.ACCESS_FINE_LOCATION";
    static inline const std::string Camera = "android.permission.CAMERA";

    static bool HasUserAuthorizedPermission(const std::string& name);
    static void RequestUserPermission(const std::string& name, const PermissionCallbacks& callbacks);
    static void RequestUserPermissions(const std::vector<std::string>& names,
                                       const PermissionCallbacks& callbacks);

    // For tests.
    static void SetGranted(const std::string& name, bool granted);
    // What the user answers to the next requests of this permission (default: grant).
    static void SetRequestAnswer(const std::string& name, bool grant);
    static const std::vector<std::string>& Requests();  // every permission requested, in order
    static void Reset();
};
