// The advert relay's at-once answers and the permission test panel's requests and log lines.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Permission.h"
#include "services/AdvertManager.h"
#include "services/PermissionTest.h"

namespace {

// Records the answers; `during` tells whether an answer came inside the sender's own call.
class RewardReceiver : public Behaviour {
    // Declares messageTable, which is defined below the class and lets SendMessage find the
    // handler by its string name.
    FENWISP_MESSAGES();

  public:
    std::vector<int> answers;
    bool sending = false;
    bool during = false;
    void rewardResult(int status) {
        answers.push_back(status);
        // Copies the flag as it stands at the moment of the answer. An answer that came a frame
        // later would find sending already false.
        during = sending;
    }
};

const MessageTable* RewardReceiver::messageTable() const {
    // Built on the first call and kept for the rest of the run, so the returned pointer stays
    // valid. The string must match the message name that the relay sends.
    static const MessageTable table{{"rewardResult", &RewardReceiver::rewardResult}};
    return &table;
}

class Relay : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        // Permission and input state are static and survive an engine reset, so they are cleared
        // separately, both here and in TearDown.
        Permission::Reset();
        InputInjector::clear();
        // Fixes the layout the panel test relies on: buttons 200 wide starting at x = 760 end
        // exactly at the right edge, 960.
        Screen::SetResolution(960, 640);
    }
    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
        Permission::Reset();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(0.05);
    }
};

TEST_F(Relay, ARequestIsAnsweredWithItsCodeBeforeTheSenderGoesOn) {
    GameObject* controller = GameObject::Create("Brain");
    auto* receiver = controller->AddComponent<RewardReceiver>();
    GameObject* adm = GameObject::Create("adm");
    auto* relay = adm->AddComponent<AdvertManager>();
    // Set before the first tick, so the receiver is in place when the relay starts.
    relay->sendToObj = controller;
    tick();
    EXPECT_EQ(relay->statusMessage, "ADM: started ADM");

    receiver->sending = true;
    adm->SendMessage("ShowRewardedVideo", 3);
    receiver->sending = false;
    EXPECT_TRUE(receiver->during);
    EXPECT_EQ(receiver->answers, std::vector<int>{3});
    EXPECT_EQ(relay->currentRewardStatus, 3);

    adm->SendMessage("ShowIntVideo", 2);
    // This request adds no answer of its own: the list still holds just the 3 from the rewarded
    // video.
    EXPECT_EQ(receiver->answers.size(), 1u);
}

TEST_F(Relay, WithoutAReceiverARequestOnlyKeepsItsCode) {
    GameObject* adm = GameObject::Create("adm");
    auto* relay = adm->AddComponent<AdvertManager>();
    // Switched off before the first tick; the status text then differs from the started message
    // seen in the test above.
    relay->showAds = false;
    tick();
    EXPECT_EQ(relay->statusMessage, " . . . ");
    adm->SendMessage("ShowRewardedVideo", 4);
    EXPECT_EQ(relay->currentRewardStatus, 4);
    // Sending a request with no receiver set must not leave a log line about the undelivered
    // message either.
    EXPECT_FALSE(Debug::CapturedContains("rewardResult"));
}

// One button of the panel: its text, its upper edge and the permission string it must request.
// Buttons are 80 high and stacked without gaps, so the tops run 0, 80, 160, 240, 320.
struct PanelCase {
    const char* label;
    float top;
    const char* permission;
};

// Takes the set-up and tick helper from Relay and adds the PanelCase parameter, so the test body
// runs once per button with fresh engine state.
class PermissionPanel : public Relay, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PermissionPanel, EachButtonRequestsItsPermissionAndLogsTheGrant) {
    auto* panel = GameObject::Create("Permissions")->AddComponent<PermissionTest>();
    // The draw list is filled by running a frame, so the button can be looked up only after this.
    tick();
    const GUIDrawItem* button = GUI::drawList().find(GetParam().label);
    // Must stop the test on failure, because the next lines dereference the pointer.
    ASSERT_NE(button, nullptr) << GUI::drawList().describe();
    EXPECT_EQ(button->kind, GUIDrawKind::Button);
    EXPECT_EQ(button->rect, Rect(760, GetParam().top, 200, 80));
    InputInjector::tapRect(button->rect);
    // The tap is injected input and takes effect as frames run, not inside tapRect.
    tick(3);
    EXPECT_EQ(panel->Permission_Name, GetParam().permission);
    ASSERT_FALSE(Permission::Requests().empty());
    EXPECT_EQ(Permission::Requests().back(), GetParam().permission);
    const std::vector<std::string> expected = {"Permission C1", "Permission A1", "Permission D2"};
    // Compares the whole log, so an extra line, a missing line or a changed order fails.
    EXPECT_EQ(Debug::Captured(), expected);
}

// The label becomes the suffix of the test name, so labels must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PermissionPanel,
    ::testing::Values(PanelCase{"state", 0, "android.permission.READ_PHONE_STATE"},
                      PanelCase{"storage", 80, "android.permission.READ_EXTERNAL_STORAGE"},
                      PanelCase{"network", 160, "android.permission.ACCESS_NETWORK_STATE"},
                      PanelCase{"wifi", 240, "android.permission.ACCESS_WIFI_STATE"},
                      PanelCase{"internet", 320, "android.permission.INTERNET"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Relay, ADeniedPermissionLogsOnlyTheDenial) {
    auto* panel = GameObject::Create("Permissions")->AddComponent<PermissionTest>();
    Permission::SetGranted(PermissionTest::WIFI_PERMISSION, false);
    // Both settings are needed before the tap: the permission is not held at the start, and the
    // request for it will be refused.
    Permission::SetRequestAnswer(PermissionTest::WIFI_PERMISSION, false);
    tick();
    InputInjector::tapRect(GUI::drawList().find("wifi")->rect);
    tick(3);
    EXPECT_EQ(panel->Permission_Name, PermissionTest::WIFI_PERMISSION);
    EXPECT_EQ(Debug::Captured(), std::vector<std::string>{"Permission C2"});
}

}  // namespace
