// The limit popups (energy, exploration, spirit storage, catches), the water and offline notices, and
// the advert rewards.
#include <string>

#include "controllers/Brain.h"
#include "creatures/PlayerModel.h"
#include "engine/core/Debug.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace {

// Draws the popups and notices in immediate mode, each function placing its labels and reading its
// buttons in the same pass, and pays out the advert rewards. An accept button only asks:
// requestAdvert marks the code in requestedRewards_ and messages the relay, and the popup stays
// open until rewardResult comes back with that code. rewardResult grants nothing for an unmarked
// code, and clears the mark as it pays. Most popups close through setMessageStatus(0); the catches
// popup has its own flag, showCatchRewardIcon.
struct PopupFrame {
    float W, H, hs;
    Rect at(float x, float y, float w, float h) const {
        return Rect(W / 2 + x * hs, H / 2 + y * hs, w * hs, h * hs);
    }
    // The buttons' row and the caption under an advert button.
    Rect button(float x) const { return at(x, 50, 40, 40); }
    Rect support(float x) const { return at(x, 90, 60, 15); }
    Rect text() const { return at(-100, -50, 200, 80); }
    Rect panel() const { return at(-110, -60, 220, 100); }
};

// Built afresh on every draw, so a changed screen size or scale takes effect at once. With hs 2 on
// a 960 by 640 screen, button(20) starts at x 480 + 40 = 520 and y 320 + 100 = 420, and is 80
// pixels square.
PopupFrame frameOf(float hs) {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height), hs};
}

}  // namespace

namespace {

constexpr int kRewardCodes = 4;

// Codes 1 to 4 map to the bits 2, 4, 8 and 16. Any other code maps to no bit, so it can be neither
// marked nor found marked. A new reward needs kRewardCodes raised as well as a case in
// rewardResult.
unsigned rewardBit(int code) {
    return code >= 1 && code <= kRewardCodes ? 1u << code : 0u;
}

}  // namespace

// The relay answers with "rewardResult" and the same code; without it the button only clicks.
void Brain::requestAdvert(int code) {
    GameObject* relay = adm.get();
    // With no relay nothing is marked, so no request is left open that could not be answered.
    if (!relay) return;
    // Marked first: the relay may answer before SendMessage returns.
    requestedRewards_ |= rewardBit(code);
    relay->SendMessage("ShowRewardedVideo", code);
}

bool Brain::rewardRequested(int code) const {
    return (requestedRewards_ & rewardBit(code)) != 0;
}

// Denying closes the popup here; accepting leaves it up, and case 1 of rewardResult closes it once
// the reward is granted.
void Brain::energyEmptyGUI() {
    const PopupFrame f = frameOf(heightScale);
    GUI::Label(f.at(-50, -120, 50, 50), "", "doodleHappy");
    GUI::Label(f.at(0, -110, 50, 50), "", "pool");
    GUI::Label(f.panel(), "", "frame2by1");
    GUI::Label(f.text(),
               "Spirit energy empty!\n\nRestore energy by:\n- spirit pools\n- capturing new animals\n"
               "- support by viewing reward advert",
               "defaultTextWhiteSmall");
    if (GUI::Button(f.button(-60), "", "deny")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
    if (GUI::Button(f.button(20), "", "accept")) {
        playSound(0);
        requestAdvert(1);
    }
    GUI::Label(f.support(10), "(support)", "defaultTextWhiteSmall");
}

void Brain::maxTilesGUI() {
    const PopupFrame f = frameOf(heightScale);
    GUI::Label(f.at(-25, -120, 50, 50), "", "doodleHappy");
    GUI::Label(f.panel(), "", "frame2by1");
    GUI::Label(
        f.text(),
        "Exploration limit reached!\n\nTo continue:\n- take a break and play later\n- support by viewing "
        "reward advert",
        "defaultTextWhiteSmall");
    // No way back but the reward: the tile budget is spent.
    if (GUI::Button(f.button(-20), "", "accept")) {
        playSound(0);
        requestAdvert(2);
    }
    GUI::Label(f.support(-30), "(support)", "defaultTextWhiteSmall");
}

void Brain::herdSizeLimitGUI() {
    const PopupFrame f = frameOf(heightScale);
    GUI::Label(f.at(-65, -110, 40, 40), "", "doodleHappy");
    GUI::Label(f.at(-25, -120, 50, 50), "", "doodleHappy");
    GUI::Label(f.at(25, -100, 30, 30), "", "doodleHappy");
    GUI::Label(f.at(-210, -60, 420, 100), "", "frame5by1");
    if (GUI::Button(f.button(-60), "", "deny")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
    const Rect text = f.at(-190, -50, 380, 80);
    // The advert is offered only while there is room under the level's cap. At spirit level 5 the
    // cap is 55: a storage of 54 shows the accept button, a storage of 55 shows the advice to
    // level up instead.
    if (staticV::herdMax < staticV::herdMaxOverall) {
        GUI::Label(
            text,
            "spirit storage limit reached!\n\n- go to your herd and abandon a member  (sad sheep icon)\n"
            "or\n- increase spirit storage (by supporting)",
            "defaultTextWhiteSmall");
        if (GUI::Button(f.button(20), "", "accept")) {
            playSound(0);
            requestAdvert(3);
        }
        GUI::Label(f.support(10), "(support)", "defaultTextWhiteSmall");
    } else {
        GUI::Label(
            text,
            "maximum spirit storage limit reached!\n\n- go to your herd and abandon a member  (sad sheep "
            "icon)\nor\n- increase maximum spirit storage by levelling up",
            "defaultTextWhiteSmall");
    }
}

void Brain::catchesEmptyGUI() {
    const PopupFrame f = frameOf(heightScale);
    // The fader covers the whole screen, so it is sized in pixels and not in hs units, and it
    // comes before the popup's own parts so that they lie over it.
    GUI::Label(Rect(0, 0, f.W, f.H), "", "blackFader");
    GUI::Label(f.at(-45, -120, 50, 50), "", "doodleHappy");
    GUI::Label(f.at(10, -97, 20, 20), "", "catcherIcon");
    GUI::Label(f.panel(), "", "frame2by1");
    GUI::Label(f.text(), "Low on catches?\n\nRestore catches by watching a supporters reward advert.",
               "defaultTextWhiteSmall");
    if (GUI::Button(f.button(-70), "", "deny")) {
        playSound(1);
        // This popup does not use messageStatus, so closing it must not reset that: another
        // message may be set.
        showCatchRewardIcon = false;
        touchWait(0.2f);
    }
    if (GUI::Button(f.button(30), "", "accept")) {
        playSound(0);
        requestAdvert(4);
    }
    GUI::Label(f.support(20), "(support)", "defaultTextWhiteSmall");
}

namespace {

// The water and offline notices: one icon, the text and a single close button.
bool noticeGUI(float hs, const char* icon, const char* text) {
    const PopupFrame f = frameOf(hs);
    GUI::Label(f.at(-25, -120, 50, 50), "", icon);
    GUI::Label(f.panel(), "", "frame2by1");
    GUI::Label(f.text(), text, "defaultTextWhiteSmall");
    // True only in the pass where the button is pressed. The caller does the closing, so the
    // notice itself changes no state.
    return GUI::Button(f.button(-20), "", "deny");
}

}  // namespace

void Brain::onWaterGUI() {
    if (noticeGUI(heightScale, "doodleHappy",
                  "You cannot be on water when switching Herd Alpha.\n\nFind land, then try again.")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
}

void Brain::playofflineLimitGUI() {
    if (noticeGUI(
            heightScale, "abandon",
            "Position reset\nYou reached a part of the map you have not got downloaded.\n\nPlay online to "
            "get more map pieces.")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
}

void Brain::rewardResult(int status) {
    // This also turns away a second answer to one request, since the first one cleared the mark.
    if (!rewardRequested(status)) {
        Debug::Log("reward " + std::to_string(status) + " was not asked for: nothing granted");
        return;
    }
    GameObject* player = playerObject.get();
    PlayerModel* model = alphaPlayerModel.get();
    // The limit reset needs no alpha: the loading screen may be waiting for the very tiles it brings.
    // Every other reward waits for the alpha's model (the loading screen), and stays asked for.
    if (status != 2 && (!player || !model)) return;
    // Cleared before anything is granted, so one request pays at most once even if a step below
    // leads back here.
    requestedRewards_ &= ~rewardBit(status);
    // Checks the alpha again because code 2 gets this far without one; the reward then goes
    // through with no text shown.
    auto texts = [&](const std::string& title, bool withTitle = true) {
        if (!player || !model) return;
        const Vector3 p = player->transform()->position();
        GameObject* anchor = model->heightObj.get();
        // The height comes from the model's anchor, or from the model itself if it has none; x and
        // z come from the player.
        const float top = anchor ? anchor->transform()->position().y : model->transform()->position().y;
        if (withTitle) floatingText(title, Vector3(p.x, top + 1.5f, p.z));
        floatingText("5 Spirit xp", Vector3(p.x, top + 0.5f, p.z));
    };
    switch (status) {
        case 1:
            // Adding a whole maximum fills the energy from any state because spiritEnergyUp
            // clamps: 7 of 10 plus 10 gives 17, cut to 10.
            spiritEnergyUp(staticV::spiritEnergyMax);
            spiritLevelUp(5);
            if (GameObject* cam = mainCamera.get()) {
                const Vector3 c = cam->transform()->position();
                // The target keeps the player's own height, so the player turns towards the camera
                // without tilting up or down.
                player->transform()->LookAt(Vector3(c.x, player->transform()->position().y, c.z));
            }
            texts("Restored!");
            setMessageStatus(0);
            touchWait(0.2f);
            break;
        case 2: {
            spiritLevelUp(5);
            texts("Limit reset!");
            // The bridge also builds the tiles the spent budget refused.
            if (GameObject* bridge = brainC.get()) bridge->SendMessage("resetTileAmount", 1);
            staticV::totalTiles = 0;
            maxTilesPending = false;
            touchWait(0.2f);
            // If the limit popup is not the open message, the reward leaves both the message and
            // the screen as they are.
            if (messageStatus == 2) {
                setMessageStatus(0);
                // Back to the screen the popup was opened over; a loading screen whose ground has been
                // found meanwhile gives way to the map.
                int back = limitScreen;
                // Only screens 0, 1, 2 and 6 are returned to; anything else, such as the passing
                // screen -1, becomes the map, 2.
                if (back != 0 && back != 1 && back != 2 && back != 6) back = 2;
                if (back == 0 && mapDetected && playerModel) back = 2;
                setGuiStatus(back);
            }
            break;
        }
        case 3: {
            // Must come before the cap check, since a level gained here can raise the cap. At
            // level 4 with 36 xp and a storage of 50 out of 50, the 5 xp make 41, level 5 lifts
            // the cap to 55, and the storage can grow to 51.
            spiritLevelUp(5);
            // The absolute cap holds whatever the relay sends.
            const bool raised = staticV::herdMax < staticV::herdMaxOverall;
            if (raised) {
                ++staticV::herdMax;
                if (SaveLoad* save = sl.get()) save->crypt(2);
            }
            // With the storage already at its cap, the title is left out and just the xp line
            // appears.
            texts("Herd increased!", raised);
            setMessageStatus(0);
            touchWait(0.2f);
            break;
        }
        case 4:
            playSound(9);
            // catchChancesMax follows the insight level, from 3 to 6. This reward gives no spirit
            // xp, so it shows no floating text.
            catchChances = catchChancesMax;
            showCatchRewardIcon = false;
            touchWait(0.2f);
            break;
        // Not reached by an unknown code, which has no bit and was refused at the top.
        default:
            break;
    }
}
