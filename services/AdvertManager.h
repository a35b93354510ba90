#pragma once
// The advert relay on the scene object "adm": a request "ShowRewardedVideo" with a reward code is
// answered at once with "rewardResult" and the same code, sent to `sendToObj`. No advert service is
// called, so every reward is granted.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class AdvertManager : public Behaviour {
    FENWISP_MESSAGES();

  public:
    std::string id;  // the advert service's game identifier (unused)
    bool testMode = false;
    ObjectRef<GameObject> sendToObj;  // receiver of "rewardResult"
    bool BUAds = false;
    bool showAds = true;
    std::string statusMessage = " . . . ";
    int currentRewardStatus = 1;  // the code of the last request

    void Start() override;
    // The answer arrives before this returns.
    void ShowRewardedVideo(int status);
    void ShowIntVideo(int status);
};
