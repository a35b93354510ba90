// The in-map tutorial popup and the offer of the interactive tutorial.
#include "controllers/Brain.h"
#include "engine/core/Engine.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"

namespace {

// Only the first three pages have a picture style. The fourth text is drawn by a separate branch,
// so this array must not be indexed with 3.
const char* const kPageStyles[3] = {"moveTutorial", "combatTutorial", "otherTutorial"};

const char* const kPageTexts[4] = {
    "- Use GPS (top left icon) to move your animal using realtime location.\nOr\n- Click paths and roads to "
    "move on the map.\nSpirit walk to access other areas, this uses spirit energy (top icons)."
    "\n\n- Restore spirit energy by clicking pools and catching new animals.",

    "- Fight animals by tapping\n5 icons may appear during battle:  attacked (spirit claws)\ndefended "
    "(shield)  hit by an enemy (normal claws)\ncounter (pow star icon)  critical attack (target icon)"
    "\n\n- Defeat and Capture animals to recruit them (top right icon)"
    "\n- Levels and Gold stars effect attack and health amounts",

    "- red bar at bottom of screen is your health\n- heal yourself in the herd menu when hurt\n- collect "
    "medicine plants to increase level and healing amount"
    "\n\n- activate radar dishes to increase your insight level and range\n(the area you can interact with "
    "on the map and other bonuses)",

    "- In the herd menu you can change your alpha (wolf icon)\n- release herd members (sheep icon)\n- edit "
    "animal nicknames and herd name"
    "\n\n- switch between animal and spirit form (rabbit and ghost)\n- customise colours and stickers "
    "(paintbrush icon)\n(swipe up/down for colours, left/right for stickers)"
    "\n\n- Click spirit, medicine, combat or insight to view unlock bonuses",
};

}  // namespace

// Shows pages one at a time by tutorialStatus: 1 to 3 are picture pages, 4 is the closing text
// page, and anything above 4 draws nothing. A value below 1 shows the first page, as 1 does.
void Brain::tutorialGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    if (tutorialStatus > 4) return;
    if (tutorialStatus < 4) {
        // Taken before the button can raise tutorialStatus, so the pass that handles the press
        // still draws the old page. Worked out afterwards, a press on page 3 would give index 3,
        // past the end of kPageStyles.
        const int page = tutorialStatus < 1 ? 0 : tutorialStatus - 1;
        // The whole page is the button that turns it.
        if (GUI::Button(Rect(W / 2 - 200 * hs, H / 2 - 120 * hs, 400 * hs, 270 * hs), "", "blank")) {
            playSound(0);
            ++tutorialStatus;
        }
        GUI::Label(Rect(W / 2 - 200 * hs, H / 2 - 150 * hs, 400 * hs, 200 * hs), "", kPageStyles[page]);
        GUI::Label(Rect(W / 2 - 200 * hs, H / 2 + 25 * hs, 400 * hs, 120 * hs), "", "frame4by1");
        GUI::Label(Rect(W / 2 - 200 * hs, H / 2 + 35 * hs, 400 * hs, 100 * hs), kPageTexts[page],
                   "defaultTextWhiteSmall");
        return;
    }
    // Both buttons are called on every pass and their results kept. Joined directly with ||, the
    // second would be skipped whenever the first was pressed, and the set of controls would differ
    // between passes.
    const bool page = GUI::Button(Rect(W / 2 - 200 * hs, H / 2 - 100 * hs, 400 * hs, 200 * hs), "", "blank");
    const bool close = GUI::Button(Rect(W - 30 * hs - notchMargin, 0, 30 * hs, 30 * hs), "", "close");
    GUI::Label(Rect(W / 2 - 200 * hs, H / 2 - 100 * hs, 400 * hs, 200 * hs), "", "frame2by1");
    GUI::Label(Rect(W / 2 - 180 * hs, H / 2 - 80 * hs, 360 * hs, 160 * hs), kPageTexts[3],
               "defaultTextWhiteSmall");
    // Either button ends the popup. The step returns to 1 so that the next opening starts at the
    // first page, and shownMapTutorial records that the pages were read to the end.
    if (page || close) {
        playSound(0);
        setMessageStatus(0);
        setGuiStatus(2);
        tutorialStatus = 1;
        shownMapTutorial = true;
        touchWait(0.2f);
    }
}

// Offers the switch to the tutorial scene. The two buttons sit evenly about the centre, from -60
// to -20 and from 20 to 60 layout units.
void Brain::interactiveTutorialGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    GUI::Label(Rect(W / 2 - 50 * hs, H / 2 - 120 * hs, 50 * hs, 50 * hs), "", "doodleHappy");
    GUI::Label(Rect(W / 2, H / 2 - 110 * hs, 50 * hs, 50 * hs), "", "pool");
    GUI::Label(Rect(W / 2 - 110 * hs, H / 2 - 60 * hs, 220 * hs, 100 * hs), "", "frame2by1");
    GUI::Label(Rect(W / 2 - 100 * hs, H / 2 - 50 * hs, 200 * hs, 80 * hs),
               "Load interactive Tutorial?\n\nYou will loose your current position on map if you continue.",
               "defaultTextWhiteSmall");
    // Refusing clears the message but leaves guiStatus as it was, unlike the end of the popup
    // above, which also sets it to 2.
    if (GUI::Button(Rect(W / 2 - 60 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "deny")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
    // Accepting goes straight to the scene load; nothing is stored here first, which is why the
    // text warns about the map position.
    if (GUI::Button(Rect(W / 2 + 20 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "accept")) {
        playSound(0);
        SceneManager::LoadScene("SceneTutorial");
    }
}
