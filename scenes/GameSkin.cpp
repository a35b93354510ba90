/*
 * Turns a fixed list of style names into a GUI skin. For each name, in list order, the name alone
 * decides the flat look (text, fader, frame, outline, bar or icon tile), and GameSkinArt then
 * replaces the flat colour with a picture where it has one. The list is shared and constant, while
 * the skin and its styles are new at each call.
 */
#include "scenes/GameSkin.h"

#include <algorithm>

#include "scenes/GameSkinArt.h"

namespace {

bool isText(const std::string& n) {
    return n == "defaultTextWhite" || n == "defaultTextWhiteSmall";
}
// rfind with start position 0 can match only at the beginning, so this is a prefix test:
// "frame2by1" passes and "pixelFrame" needs its own comparison.
bool isFrame(const std::string& n) {
    return n.rfind("frame", 0) == 0 || n == "pixelFrame";
}
bool isFader(const std::string& n) {
    return n.rfind("blackFader", 0) == 0;
}
bool isOutline(const std::string& n) {
    return n.rfind("stickerOutline", 0) == 0 || n.rfind("spiritOutline", 0) == 0;
}

// The first matching branch wins, and a name that matches none becomes an icon tile. A misspelt
// name therefore raises no error and shows up as a plain tile.
GUIStyle makeStyle(const std::string& n) {
    GUIStyle s(n);
    s.alignment = TextAnchor::MiddleCenter;
    if (isText(n)) {
        s.normal.textColor = Color::white();
        s.wordWrap = true;
        // Large text gets 20 and the small style 11. These are starting values, which the screens
        // may overwrite.
        s.fontSize = n == "defaultTextWhite" ? 20 : 11;
    } else if (n == "blank") {
        // An invisible button: it takes presses and draws nothing.
    } else if (isFader(n)) {
        // The full fader is darker (0.7) than the other names with its prefix, such as
        // "blackFaderMiddle" (0.5).
        s.normal.backgroundColor = {0, 0, 0, n == "blackFader" ? 0.7f : 0.5f};
    } else if (isFrame(n)) {
        s.normal.textColor = Color::white();
        s.normal.backgroundColor = {0.08f, 0.1f, 0.14f, 0.85f};
        s.padding = {4, 4, 4, 4};
        // Menu captions such as "Re-Check Graphics" are wider than their square button.
        s.wordWrap = true;
    } else if (isOutline(n)) {
        s.normal.backgroundColor = {0.55f, 0.85f, 1, 0.6f};
    } else if (n.rfind("healthBar", 0) == 0 || n.rfind("xpBar", 0) == 0) {
        // Names not singled out here end in the last colour, green: "healthBar" and
        // "xpBarMedicine" both do. "healthBarZag" gets it too, but has a picture, so the colour is
        // cleared again in the last step.
        s.normal.backgroundColor = n == "xpBarBG"        ? Color{0, 0, 0, 0.6f}
                                   : n == "xpBarSpirit"  ? Color{0.35f, 0.85f, 1, 1}
                                   : n == "xpBarInsight" ? Color{0.67f, 0.45f, 0.95f, 1}
                                   : n == "xpBarCombat"  ? Color{0.9f, 0.3f, 0.25f, 1}
                                                         : Color{0.3f, 0.85f, 0.35f, 1};
    } else {
        // Icons and icon buttons: a plain tile until the art is drawn.
        s.normal.textColor = Color::white();
        s.normal.backgroundColor = {0.25f, 0.3f, 0.38f, 0.9f};
    }
    // Has to come after the branches: it clears the background colour of a style that has a
    // picture, and a colour set later would come back. Text colour, padding and wrapping are kept.
    GameSkinArt::Apply(s);
    return s;
}

}  // namespace

// A name's position is its index, so add new names at the end. One inserted before "pixelFrame"
// would move it from 66 to 67, and code that uses the number would resize another style. The list
// is built at the first call and then shared by reference.
const std::vector<std::string>& GameSkin::StyleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"blank",
                                      "blackFader",
                                      "blackFaderMiddle",
                                      "defaultTextWhite",
                                      "frame1by1",
                                      "defaultTextWhiteSmall",
                                      "frame2by1",
                                      "frame4by1",
                                      "frame5by1",
                                      "close",
                                      "accept",
                                      "deny",
                                      "retry",
                                      "arrowR",
                                      "arrowL",
                                      "arrowU",
                                      "arrowD",
                                      "arrowUD",
                                      "arrowLR",
                                      "arrowLRsticker",
                                      "twoFingers",
                                      "doodleHappy",
                                      "pool",
                                      "abandon",
                                      "catcherIcon",
                                      "healthBar",
                                      "healthBarZag",
                                      "gps0",
                                      "gps1",
                                      "menu",
                                      "herd",
                                      "scores",
                                      "pvp",
                                      "spiritEnergy",
                                      "spiritEnergyEmpty",
                                      "criticalGUI",
                                      "attackingGUI",
                                      "defendGUI",
                                      "attackedGUI",
                                      "counterGUI",
                                      "stickerOutlineTop",
                                      "stickerOutlineBottom",
                                      "stickerOutlineLeft",
                                      "stickerOutlineRight",
                                      "spiritOutlineTop",
                                      "spiritOutlineRight",
                                      "moveTutorial",
                                      "combatTutorial",
                                      "otherTutorial",
                                      "catchTutorial",
                                      "heartLife",
                                      "goldStar",
                                      "xpBarBG",
                                      "xpBarSpirit",
                                      "xpBarInsight",
                                      "xpBarCombat",
                                      "xpBarMedicine",
                                      "waterWalk",
                                      "sticker",
                                      "animalForm",
                                      "spiritForm",
                                      "alpha",
                                      "levelUp",
                                      "help",
                                      "run",
                                      "catchReward",
                                      "pixelFrame",
                                      "camBG0",
                                      "camBG1"};
        return n;
    }();
    return names;
}

std::shared_ptr<GUISkin> GameSkin::Create() {
    auto skin = std::make_shared<GUISkin>("game");
    // The built-in button and text field are not in the name list, so their font size is set here.
    skin->button.fontSize = 7;
    skin->textField.fontSize = 7;
    // Adds the styles in list order, which keeps the skin's custom style index equal to the
    // position in StyleNames. The styles are new, but their pictures come from a cache shared by
    // all skins.
    for (const std::string& n : StyleNames()) skin->AddStyle(makeStyle(n));
    return skin;
}
