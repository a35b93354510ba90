// The GUI pass: the screen of guiStatus, the close button, the herd screen's overlays and the popup of
// messageStatus over a darkened screen; the map HUD; screen and popup changes.
#include <string>

#include "controllers/Brain.h"
#include "controllers/MapControls.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "services/staticV.h"

namespace {

// These names only label trace events; the numbers are the guiStatus values that OnGUI switches
// on.
const char* screenName(int s) {
    switch (s) {
        case -1:
            return "none";
        case 0:
            return "loading";
        case 1:
            return "menu";
        case 2:
            return "map";
        case 3:
            return "catch";
        case 4:
            return "herd";
        case 5:
            return "defeated";
        case 6:
            return "scores";
        default:
            return "unknown";
    }
}

const char* popupName(int p) {
    static const char* const names[] = {
        "none",       "energy empty",  "exploration limit",   "spirit storage full", "tutorial",
        "catch help", "abandon",       "skill unlocks",       "herd help",           "member level-up",
        "on water",   "offline reset", "interactive tutorial"};
    // The bound 12 is the last index of the array above, so a new popup name needs a new bound
    // too.
    return p >= 0 && p <= 12 ? names[p] : "unknown";
}

// An index past the end or an empty reference is ignored, so a scene with fewer objects still
// works. SetActive is called only on a real change, which keeps repeated calls cheap.
void setActive(const std::vector<ObjectRef<GameObject>>& list, size_t i, bool on) {
    if (i >= list.size()) return;
    if (GameObject* o = list[i].get())
        if (o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

// ---- Screen and popup changes.

void Brain::setStages(bool map, bool herd, bool catchStage) {
    // The map stage sits at index 1 of its list, while the herd and catch stages sit at index 0 of
    // theirs.
    setActive(mapObjects, 1, map);
    setActive(herdObjects, 0, herd);
    setActive(catchObjects, 0, catchStage);
}

void Brain::applyScreen(int status) {
    // 0 and -1 are passing screens (loading, a pause before the catch, the exploration limit): the
    // stages stay as they are.
    switch (status) {
        // The menu, the defeated screen and the scores are drawn over the map, so they keep the
        // map stage on.
        case 1:
        case 2:
        case 5:
        case 6:
            setStages(true, false, false);
            break;
        case 3:
            setStages(false, false, true);
            break;
        case 4:
            setStages(false, true, false);
            break;
        default:
            break;
    }
    // tracedScreen_ remembers the last status applied. It keeps the trace to one event per change
    // and lets syncStatus notice a status that was written directly.
    if (status != tracedScreen_) {
        tracedScreen_ = status;
        Trace::Event("screen", std::to_string(status) + " " + screenName(status));
    }
}

// Switches the stages at once, so code that runs after this call in the same pass already finds
// the right stage active.
void Brain::setGuiStatus(int status) {
    guiStatus = status;
    applyScreen(status);
}

void Brain::setMessageStatus(int status) {
    messageStatus = status;
    if (status != tracedPopup_) {
        tracedPopup_ = status;
        Trace::Event("popup", std::to_string(status) + " " + popupName(status));
    }
}

// Catches code that writes guiStatus or messageStatus without the setters: a field that differs
// from its traced value is applied and traced here. When both agree, nothing happens.
void Brain::syncStatus() {
    if (guiStatus != tracedScreen_) applyScreen(guiStatus);
    if (messageStatus != tracedPopup_) setMessageStatus(messageStatus);
}

// ---- The pass.

void Brain::OnGUI() {
    syncStatus();
    GUI::skin = skin.get();
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    // The layout is designed for 480 by 320, and sizes are multiplied by heightScale: on a screen
    // 640 high the scale is 2, and a 30-unit button is 60 pixels.
    widthScale = W / 480.0f;
    heightScale = H / 320.0f;
    const float hs = heightScale;
    if (GUISkin* s = skin.get()) {
        MapControls::ScaleHudFonts(s, hs);
        // The skin must have at least 67 custom styles for this index to exist.
        s->customStyles[66].fontSize = Mathf::Truncate(7 * hs);
        s->textField.fontSize = Mathf::Truncate(7 * hs);
    }

    switch (guiStatus) {
        case 0:
            loadingGUI();
            break;
        case 1:
            menuGUI();
            break;
        case 2:
            mapGUI();
            break;
        case 3:
            catchGUI();
            break;
        case 4:
            spiritOverlayGUI();
            herdGUI();
            break;
        case 5:
            defeatedGUI();
            break;
        case 6:
            scoresGUI();
            break;
        default:
            break;
    }
    // The close button can leave the herd screen during this call, so guiStatus is read again
    // before the herd overlays are drawn. The popup comes last in order to cover the rest.
    closeButtonGUI();
    if (guiStatus == 4) herdOverlaysGUI();
    popupGUI();
    // Handlers may have written the fields directly during the pass.
    syncStatus();
}

void Brain::loadingGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    GUI::Label(Rect(0, 0, W, H), "", "blackFader");
    GUI::Label(Rect(W / 2 - 60 * hs, H / 2 - 20 * hs, 120 * hs, 40 * hs), "loading..", "defaultTextWhite");
}

void Brain::closeButtonGUI() {
    // The button is hidden while a popup is open or a text field is in use, so neither can be left
    // half done by closing the screen.
    if (!((guiStatus == 1 || guiStatus == 4) && inputFieldActive == 0 && messageStatus == 0)) return;
    const float W = static_cast<float>(Screen::width), hs = heightScale;
    if (!GUI::Button(Rect(W - 30 * hs - notchMargin, 0, 30 * hs, 30 * hs), "", "close")) return;
    playSound(1);
    if (guiStatus == 4) {
        // While a sticker is being chosen, the first tap only ends that choice and the herd screen
        // stays; a second tap leaves the herd.
        if (selectingSticker) {
            selectingSticker = false;
        } else {
            endHerd();
            becomeSpirit(0);
            selectingSticker = false;
            // mapGUI put up skybox 0 on entering the herd, so the season's own sky is put back
            // here. A season outside the list leaves the sky as it is.
            const int season = staticV::season;
            if (season >= 0 && season < static_cast<int>(seasonsSkybox.size()))
                RenderSettings::skybox = seasonsSkybox[season];
        }
    } else {
        setGuiStatus(2);
    }
    setMessageStatus(0);
    setActive(herdObjects, 2, true);
    touchWait(0.2f);
}

void Brain::herdOverlaysGUI() {
    const int Wi = Screen::width, Hi = Screen::height;
    const float W = static_cast<float>(Wi), H = static_cast<float>(Hi), hs = heightScale;
    if (selectingSticker) {
        auto f = [](int v) { return static_cast<float>(v); };
        GUI::Label(Rect(0, 0, f(Wi / 3), f(Wi / 12)), "", "stickerOutlineTop");
        // The left edge is at two thirds of the width, so a piece one third wide ends at the right
        // edge: on a screen 960 wide it runs from 640 to 960.
        GUI::Label(Rect(W / 1.5f, f(Hi - Wi / 12), f(Wi / 3), f(Wi / 12)), "", "stickerOutlineBottom");
        GUI::Label(Rect(0, 0, f(Hi / 8), f(Hi / 2)), "", "stickerOutlineLeft");
        GUI::Label(Rect(f(Wi - Hi / 8), f(Hi - Hi / 2), f(Hi / 8), f(Hi / 2)), "", "stickerOutlineRight");
    }
    // The sticker outlines above stay visible under a popup or text field, but the swipe hints
    // below are left out.
    if (messageStatus != 0 || inputFieldActive != 0) return;
    if (selectingSticker) {
        const Rect arrows(50 * hs, H - 80 * hs, 40 * hs, 40 * hs);
        GUI::Label(arrows, "", "arrowUD");
        GUI::Label(arrows, "", "arrowLRsticker");
        GUI::Label(Rect(40 * hs, H - 40 * hs, 60 * hs, 15 * hs), "(swipe)", "defaultTextWhiteSmall");
        return;
    }
    const Rect arrows(W / 2 - 20 * hs, H - 70 * hs, 40 * hs, 40 * hs);
    if (selectingSpiritForm) GUI::Label(arrows, "", "arrowUD");
    GUI::Label(arrows, "", "arrowLR");
}

void Brain::popupGUI() {
    if (messageStatus == 0) return;
    GUI::Label(Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)), "",
               "blackFader");
    // An open popup stops location tracking; the check avoids calling gpsOff when tracking is
    // already off.
    if (locationStatus != 0) gpsOff();
    switch (messageStatus) {
        case 1:
            energyEmptyGUI();
            break;
        case 2:
            maxTilesGUI();
            break;
        case 3:
            herdSizeLimitGUI();
            break;
        case 4:
            tutorialGUI();
            break;
        case 5:
            catchHelpGUI();
            break;
        case 6:
            abandonGUI();
            break;
        case 7:
            LevelsGUI();
            break;
        case 8:
            herdStatsGUI();
            break;
        case 9:
            levelUpGUI();
            break;
        case 10:
            onWaterGUI();
            break;
        case 11:
            playofflineLimitGUI();
            break;
        case 12:
            interactiveTutorialGUI();
            break;
        default:
            break;
    }
}

// ---- The map HUD.

void Brain::mapGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;

    // Health along the bottom edge, with a marker running along it.
    healthBarWidth = staticV::alphaHealthMax > 0 ? W / staticV::alphaHealthMax * staticV::alphaHealth : 0;
    GUI::Label(Rect(0, H - 5 * hs, healthBarWidth, 5 * hs), "", "healthBar");
    GUI::Label(Rect(healthBarWidthZag - 30 * hs, H - 15 * hs, 30 * hs, 10 * hs), "", "healthBarZag");
    // The marker moves one scaled unit per pass and starts again at 0 once it passes the end of
    // the bar. defeatedGUI advances the same field.
    healthBarWidthZag += hs;
    if (healthBarWidthZag > healthBarWidth) healthBarWidthZag = 0;

    // The button is tested before messageStatus, so it is still drawn under a popup while its taps
    // are ignored. Its style name follows the state, such as gps0 when tracking is off.
    if (GUI::Button(Rect(notchMargin, 0, 30 * hs, 30 * hs), "", "gps" + std::to_string(locationStatus)) &&
        messageStatus == 0) {
        playSound(27);
        if (locationStatus != 0) {
            gpsOff();
        } else {
            locationStatus = 1;
            GameObject* bridge = brainC.get();
            if (gotGPSOnce) {
                if (bridge) bridge->SendMessage("gpsLocation", 1);
            } else {
                // The first fix rebuilds the map around the player: the den goes, a new season comes.
                if (bridge) bridge->SendMessage("gpsLocation", 2);
                denStatus = 2;
                spawnDen(2);
                if (GameObject* player = playerObject.get())
                    player->transform()->setPosition(Vector3(1, 1, 1));
                // Set after the first rebuild so that later taps only turn tracking on and keep
                // the den, position and season.
                gotGPSOnce = true;
                // The draw starts at 1, so entry 0 is not chosen here; with fewer than two floors
                // the season stays unchanged.
                if (seasonsFloor.size() >= 2)
                    staticV::season = Random::Range(1, static_cast<int>(seasonsFloor.size()) - 1);
                setSeason();
            }
        }
        if (spiritWalking) becomeSpirit(0);
    }

    static const char* const banners[5] = {"criticalGUI", "attackingGUI", "defendGUI", "attackedGUI",
                                           "counterGUI"};
    std::array<bool, 5> bot{};
    if (pvpBannerFlags(bot)) {
        // These offsets mirror the player's row below, allowing for the banner width of 30: the
        // opponent's critical banner spans 125 to 155 right of centre, the player's 155 to 125
        // left of it.
        static const float offsets[5] = {125, 95, 65, 35, 5};
        for (int i = 0; i < 5; ++i)
            if (bot[i]) GUI::Label(Rect(W / 2 + offsets[i] * hs, 40 * hs, 30 * hs, 30 * hs), "", banners[i]);
    }
    // The order must match banners, since the index picks the picture.
    const bool own[5] = {criticalShowing, attackingShowing, defendShowing, attackedShowing, counterShowing};
    static const float ownOffsets[5] = {155, 125, 95, 65, 35};
    for (int i = 0; i < 5; ++i)
        if (own[i]) GUI::Label(Rect(W / 2 - ownOffsets[i] * hs, 40 * hs, 30 * hs, 30 * hs), "", banners[i]);

    // One 7-unit cell is drawn per point of maximum energy, full ones first: energy 3 of 5 gives
    // three full cells and two empty ones.
    for (int i = 0; i < staticV::spiritEnergyMax; ++i)
        GUI::Label(Rect(notchMargin + 40 * hs + static_cast<float>(i) * 7 * hs, 7 * hs, 7 * hs, 15 * hs), "",
                   i < staticV::spiritEnergy ? "spiritEnergy" : "spiritEnergyEmpty");

    if (messageStatus == 0) {
        if (GUI::Button(Rect(W - 80 * hs - notchMargin, 0, 30 * hs, 30 * hs), "", "menu")) {
            playSound(0);
            gpsOff();
            setGuiStatus(1);
            becomeSpirit(0);
            setMessageStatus(0);
            touchWait(0.2f);
        }
        if (GUI::Button(Rect(W - 30 * hs - notchMargin, 0, 30 * hs, 30 * hs), "", "herd")) {
            playSound(0);
            gpsOff();
            startHerd();
            // setHerdSelected reads the member's values from herdStringArray, so that member's
            // record has to be loaded first.
            getHerdStringArraySelected(herdNoSelected - 1);
            setHerdSelected(herdNoSelected - 1);
            becomeSpirit(0);
            if (!seasonsSkybox.empty()) RenderSettings::skybox = seasonsSkybox[0];
            setMessageStatus(0);
            touchWait(0.2f);
        }
        // Offline play is tested first, so in that mode the button is not drawn at all.
        if (!staticV::playOffline &&
            GUI::Button(Rect(W - 130 * hs - notchMargin, 0, 30 * hs, 30 * hs), "", "scores")) {
            playSound(0);
            gpsOff();
            setGuiStatus(6);
            startScores();
        }
    }
    spiritOverlayGUI();
}
