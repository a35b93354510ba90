/*
 * Publishes its two requests in a static message table and answers a reward request synchronously,
 * by a message to the receiver.
 */
#include "services/AdvertManager.h"

const MessageTable* AdvertManager::messageTable() const {
    static const MessageTable table{
        {"ShowRewardedVideo", &AdvertManager::ShowRewardedVideo},
        {"ShowIntVideo", &AdvertManager::ShowIntVideo},
    };
    return &table;
}

void AdvertManager::Start() {
    if (showAds) statusMessage = "ADM: started ADM";
}

void AdvertManager::ShowRewardedVideo(int status) {
    currentRewardStatus = status;
    // Without a receiver the code is just recorded and nobody is answered.
    if (GameObject* receiver = sendToObj.get()) receiver->SendMessage("rewardResult", currentRewardStatus);
}

void AdvertManager::ShowIntVideo(int /*status*/) {}
