// The herd screen, its popups and the spirit-look outline.
#include <algorithm>

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace {

// Draws the herd screen and its popups in immediate mode: a GUI call both paints a control and
// reports its press, so the methods run as a whole on each pass and keep their state in Brain's
// fields. messageStatus holds the open popup, 0 for none, and inputFieldActive the text entry, 0
// for none, 1 for the nickname and 2 for the herd name. Edits to the selected member go into
// herdStringArray and are then handed to the save or list methods. A press that changes either
// status takes effect mostly on the next pass, as the rest of the current one still runs.
std::string plain(float v) {
    return HerdMemberRecord::NumberText(v);
}

}  // namespace

void Brain::herdGUI() {
    // Sticker picking hides the whole screen, its buttons included, so the sticker button further
    // down can only turn the mode on.
    if (selectingSticker) return;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale, m = notchMargin;
    const char* small = "defaultTextWhiteSmall";

    GUI::Label(Rect(0, 0, W, H), "", "blackFaderMiddle");
    // A maximum of 0 is replaced by 1 to avoid dividing by zero. With W 800, a maximum of 200 and
    // health 50, the bar is 800 / 200 * 50 = 200 wide.
    const float barMax = healthBarHerdMax > 0 ? healthBarHerdMax : 1;
    const float bar = W / barMax * healthBarHerd;
    GUI::Label(Rect(0, H - 6 * hs, bar, 6 * hs), "", "healthBar");
    // healthBarWidthZag is the right edge of a marker that runs along the filled part of the bar.
    // It moves by hs per call and starts again at 0 once it passes the end of the bar.
    GUI::Label(Rect(healthBarWidthZag - 60 * hs, H - 26 * hs, 60 * hs, 20 * hs), "", "healthBarZag");
    healthBarWidthZag += hs;
    if (healthBarWidthZag > bar) healthBarWidthZag = 0;

    // The row tops are in unscaled units and serve both the invisible buttons and the labels, so a
    // change here moves both together.
    const float tops[4] = {20, 90, 160, 230};
    if (messageStatus == 0) {
        for (int i = 0; i < 4; ++i) {
            if (GUI::Button(Rect(20 * hs, tops[i] * hs, 100 * hs, 50 * hs), "", "blank")) {
                playSound(0);
                // The row reaches setLevelUnlocksInfo through this field, which is one-based: the
                // third row, Combat, gives 3. It therefore has to be set before the call.
                unlockLevelSelected = i + 1;
                setLevelUnlocksInfo();
                setMessageStatus(7);
            }
        }
        if (GUI::Button(Rect(W - 100 * hs, 185 * hs, 100 * hs, 105 * hs), "", "blank")) {
            playSound(0);
            setMessageStatus(8);
        }
    }

    // These four arrays and tops run in parallel. The order also fixes the meaning of
    // unlockLevelSelected above, so a row must be moved in all of them at once.
    const char* names[4] = {"Spirit", "Insight", "Combat", "Medicine"};
    const int levels[4] = {staticV::spiritLevel, staticV::insightLevel, staticV::combatLevel,
                           staticV::medicineLevel};
    const char* bars[4] = {"xpBarSpirit", "xpBarInsight", "xpBarCombat", "xpBarMedicine"};
    const float widths[4] = {xpSpiritBarCurrent, xpInsightBarCurrent, xpCombatBarCurrent,
                             xpMedicineBarCurrent};
    for (int i = 0; i < 4; ++i) {
        const float y = tops[i] * hs;
        GUI::Label(Rect(20 * hs + m, y, 80 * hs, 20 * hs), names[i], "defaultTextWhite");
        GUI::Label(Rect(20 * hs + m, y + 20 * hs, 80 * hs, 15 * hs), "Level: " + std::to_string(levels[i]),
                   small);
        // The width goes in without hs, unlike the other measures, so the xp bar fields have to
        // hold screen units already.
        GUI::Label(Rect(20 * hs + m, y + 42 * hs, widths[i], 10 * hs), "", bars[i]);
        GUI::Label(Rect(16 * hs + m, y + 38 * hs, 88 * hs, 18 * hs), "", "xpBarBG");
    }

    // May be null when no member's stats are at hand; each use below tests it and falls back to an
    // empty name or a speed of 0.
    AnimalStats* stats = herdAnimalStats.get();
    if (stats && stats->walkOnWater)
        GUI::Label(Rect(W - 60 * hs - m, 155 * hs, 15 * hs, 15 * hs), "", "waterWalk");

    const std::vector<std::string>& f = herdStringArray;
    auto column = [&](float y, const std::string& text) {
        GUI::Label(Rect(W - 100 * hs - m, y * hs, 100 * hs, 15 * hs), text, small);
    };
    // herdNoSelected counts from 1, so it can be shown as it is, for example 1/12 for the first
    // member.
    column(170, std::to_string(herdNoSelected) + "/" + std::to_string(herdStringArrayAll.size()));
    column(185, stats ? stats->animalString : std::string());
    column(200, "Level: " + std::to_string(HerdMemberRecord::Int(f, HerdMemberRecord::Level)));
    column(215, "Captures: " + std::to_string(HerdMemberRecord::Int(f, HerdMemberRecord::Captures)));
    column(230, "Victories: " + std::to_string(HerdMemberRecord::Int(f, HerdMemberRecord::Victories)));
    column(245, "Spirit Storage: " + std::to_string(staticV::herdMax));
    const int insight = staticV::insightLevel;
    // Insight decides how much is revealed, tested from the highest tier down because 20 also
    // passes the lower tests. Insight 20 shows health, attack and speed, 5 to 19 health and
    // attack, 3 and 4 health alone, and less than 3 shows Hidden.
    if (insight >= 20)
        statsHerdText = "HP:" + plain(healthBarHerdMax) + "  AT:" + std::to_string(herdAttackStat) +
                        "  SP:" + plain(stats ? stats->forwardSpeed : 0);
    else if (insight >= 5)
        statsHerdText = "HP :" + plain(healthBarHerdMax) + "  AT:" + std::to_string(herdAttackStat);
    else if (insight >= 3)
        statsHerdText = "HP :" + plain(healthBarHerdMax);
    else
        statsHerdText = "Hidden";
    GUI::Label(Rect(W - 105 * hs - m, 260 * hs, 105 * hs, 15 * hs), statsHerdText, small);

    const int stars = HerdMemberRecord::Int(f, HerdMemberRecord::Stars);
    // Stars go rightward in steps of 15 units: three stars start 85, 70 and 55 units from the
    // right edge, before the notch margin. A count of 0 draws none.
    for (int i = 0; i < stars; ++i)
        GUI::Label(Rect(W - 85 * hs + i * 15 * hs - m, 275 * hs, 15 * hs, 15 * hs), "", "goldStar");

    // The health test comes first, so at full health the button is neither drawn nor able to take
    // a press.
    if (healthBarHerd < healthBarHerdMax &&
        GUI::Button(Rect(W - 30 * hs - m, H - 30 * hs, 30 * hs, 30 * hs), "", "heartLife")) {
        playSound(20);
        // A lucky draw heals twice the medicine level, otherwise the level divided by 1.5 and
        // truncated. Level 10 heals 20 or 6; level 1 would give 0 on an ordinary draw, which the
        // next step raises to 1.
        int heal = Random::OneIn(medicineHealBonus) ? staticV::medicineLevel * 2
                                                    : Mathf::Truncate(staticV::medicineLevel / 1.5f);
        heal = std::max(heal, 1);
        medicineHealAmount = heal;
        healthBarHerd += static_cast<float>(heal);
        saveHerdCharacter();
    }

    spiritOverlayGUI();

    if (inputFieldActive == 0) {
        // With a popup open the buttons below are skipped, so a press meant for the popup can't
        // also start a text entry or change the member.
        if (messageStatus != 0) return;
        if (GUI::Button(Rect(W / 2 - 50 * hs, 0, 100 * hs, 40 * hs), "", "blank")) {
            playSound(0);
            // The buffer must be filled before the entry opens, because the next pass copies
            // inputField into the shown text before the field is drawn. A buffer left from the
            // other entry would overwrite this one.
            inputField = inputFieldHerd;
            inputFieldActive = 2;
        }
        if (GUI::Button(Rect(W / 2 - 50 * hs, 60 * hs, 80 * hs, 90 * hs), "", "blank")) {
            playSound(0);
            inputField = inputFieldName;
            inputFieldActive = 1;
        }
        // Member 1 is the alpha, so it gets neither the button that makes a member the alpha nor
        // the one that abandons it.
        if (herdNoSelected >= 2) {
            if (GUI::Button(Rect(W - 80 * hs - m, 0, 30 * hs, 30 * hs), "", "alpha")) {
                // During a walk on water the alpha is not changed; popup 10 opens in place of the
                // change.
                if (walkingOnWater)
                    setMessageStatus(10);
                else
                    setNewAlpha();
                playSound(9);
            }
            // This only opens the question. The member is removed in abandonGUI, after accept.
            if (GUI::Button(Rect(W - 130 * hs - m, 0, 30 * hs, 30 * hs), "", "abandon")) {
                setMessageStatus(6);
                playSound(0);
            }
        }
        // The icon shows the form now on display, not the one a press leads to. The flag is
        // flipped before setupHerdCharacters, which takes no argument for the form.
        if (GUI::Button(Rect(W - 30 * hs - m, 50 * hs, 30 * hs, 30 * hs), "",
                        selectingSpiritForm ? "spiritForm" : "animalForm")) {
            playSound(3);
            selectingSpiritForm = !selectingSpiritForm;
            selectingSticker = false;
            setupHerdCharacters();
        }
        // Stickers belong to the spirit look, so in animal form the button is not drawn at all.
        if (selectingSpiritForm &&
            GUI::Button(Rect(W - 80 * hs - m, 50 * hs, 30 * hs, 30 * hs), "", "sticker")) {
            playSound(0);
            selectingSticker = !selectingSticker;
            // Entry 2 is hidden for the time of sticker picking; the graphics re-check in menuGUI
            // also switches it on again. The size test covers a list that is not filled.
            if (herdObjects.size() > 2)
                if (GameObject* name = herdObjects[2].get()) name->SetActive(false);
        }
        if (GUI::Button(Rect(W - 30 * hs - m, 100 * hs, 30 * hs, 30 * hs), "", "levelUp")) {
            playSound(0);
            // levelUpGUI chooses its text from canLevelUp and levelUpXPNeeded, so the check runs
            // before the popup opens.
            checkLevelUp();
            setMessageStatus(9);
        }
        return;
    }

    // The buffer is copied to the text being edited at the start of the pass, before TextField can
    // change it, so the shown text follows typing one pass later.
    if (inputFieldActive == 1)
        inputFieldName = inputField;
    else
        inputFieldHerd = inputField;
    GUI::Label(Rect(0, 0, W, H), "", "blackFader");
    const Rect field(W / 2 - 110 * hs, 100 * hs, 220 * hs, 50 * hs);
    GUI::Label(field, "", "frame5by1");
    inputField = GUI::TextField(field, inputField, 15, "defaultTextWhite");
    // Typing changes the buffer and the shown texts only. The record and staticV::herdName stay as
    // they were until accept, so deny has nothing to undo in them.
    if (GUI::Button(Rect(W / 2 - 70 * hs, 180 * hs, 30 * hs, 30 * hs), "", "deny")) {
        playSound(1);
        inputFieldActive = 0;
        // Both texts go back to what is stored, so the next entry opens with it.
        inputFieldName = nicknameShown();
        inputFieldHerd = herdNameShown();
        return;
    }
    if (GUI::Button(Rect(W / 2 - 15 * hs, 180 * hs, 30 * hs, 30 * hs), "", "retry")) {
        playSound(2);
        // Retry refills the buffer and leaves the entry open: the herd name gets its prompt, the
        // nickname the animal's own name, or empty text without stats.
        inputField = inputFieldActive == 2 ? kHerdPrompt : (stats ? stats->animalString : std::string());
    }
    if (GUI::Button(Rect(W / 2 + 40 * hs, 180 * hs, 30 * hs, 30 * hs), "", "accept")) {
        playSound(0);
        Censor* c = censor.get();
        // Text goes to the censor through its inputField and comes back as the result of
        // checkWords. Without a censor it passes unchanged.
        auto filter = [c](const std::string& text) {
            if (!c) return text;
            c->inputField = text;
            return c->checkWords(1);
        };
        // A prompt accepted as it stands is no name: the stored name stays empty.
        if (inputFieldActive == 2) {
            // The herd name is one value for the whole herd, kept in staticV and saved through
            // saveOther, while the nickname below is a field of the selected member's record. The
            // name is stored before showHerdName, which gets no argument.
            const std::string name = filter(inputField);
            staticV::herdName = name == kHerdPrompt ? std::string() : name;
            showHerdName();
            if (SaveLoad* s = sl.get()) s->saveOther();
        } else {
            const std::string name = filter(inputFieldName);
            HerdMemberRecord::Set(herdStringArray, HerdMemberRecord::Nickname,
                                  name == kNicknamePrompt ? std::string() : name);
            // The shown text is taken from the record again, because an accepted prompt was stored
            // as empty text and differs from what was typed.
            inputFieldName = nicknameShown();
            saveHerdCharacter();
        }
        inputFieldActive = 0;
    }
}

// Draws the frame of the spirit look on the map while spiritWalking, and on the herd screen while
// selectingSpiritForm. The two flags are separate, so previewing a member's spirit form leaves the
// alpha's look alone.
void Brain::spiritOverlayGUI() {
    const bool show = (guiStatus == 2 && spiritWalking) || (guiStatus == 4 && selectingSpiritForm);
    if (!show) return;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    GUI::Label(Rect(0, 0, W, 10 * hs), "", "spiritOutlineTop");
    // A negative height measures back from the bottom edge, covering H - 10 * hs to H, so the top
    // picture serves mirrored for the bottom. The left and right edges share one picture in the
    // same way.
    GUI::Label(Rect(0, H, W, -10 * hs), "", "spiritOutlineTop");
    GUI::Label(Rect(0, 0, 10 * hs, H), "", "spiritOutlineRight");
    GUI::Label(Rect(W, 0, -10 * hs, H), "", "spiritOutlineRight");
}

void Brain::herdStatsGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    if (GUI::Button(Rect(W - 30 * hs - notchMargin, 0, 30 * hs, 30 * hs), "", "close")) {
        playSound(1);
        setMessageStatus(0);
        // herdInput takes swipes only while touchWaited is set and no popup is open. The short
        // wait keeps the closing tap from counting as a swipe; the other popups do the same.
        touchWait(0.2f);
    }
    GUI::Box(Rect(W / 2 - 200 * hs, H / 2 - 100 * hs, 400 * hs, 200 * hs), "", "frame2by1");
    GUI::Label(
        Rect(W / 2 - 180 * hs, H / 2 - 80 * hs, 360 * hs, 160 * hs),
        "herd stats\n\n- gold stars represents the animal quality (iv's)\n- more stars is better!\n(higher "
        "health, combat damage, defeated xp etc)\n\n- spirit storage is the amount of animals you can "
        "store\nit is effected by spirit level and other bonuses",
        "defaultTextWhiteSmall");
}

void Brain::abandonGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    GUI::Label(Rect(W / 2 - 25 * hs, H / 2 - 120 * hs, 50 * hs, 50 * hs), "", "abandon");
    GUI::Box(Rect(W / 2 - 110 * hs, H / 2 - 60 * hs, 220 * hs, 100 * hs), "", "frame2by1");
    GUI::Label(Rect(W / 2 - 100 * hs, H / 2 - 50 * hs, 200 * hs, 80 * hs), "Abandon this herd member?",
               "defaultTextWhiteSmall");
    if (GUI::Button(Rect(W / 2 - 60 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "deny")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
    if (GUI::Button(Rect(W / 2 + 20 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "accept")) {
        playSound(8);
        // The member is dropped while the popup is still open; only then is the status cleared and
        // the wait started.
        abandonHerdCharacter();
        setMessageStatus(0);
        touchWait(0.2f);
    }
}

// Shows one of several answers, tested in order: not enough captures and victories, the cap of
// 100, the cap set by the spirit level, and last the offer itself. Accept exists only with the
// offer. A record with fewer than kFieldCount fields gets the frame and deny alone, as there is no
// full record to write to.
void Brain::levelUpGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    GUI::Label(Rect(W / 2 - 25 * hs, H / 2 - 120 * hs, 50 * hs, 50 * hs), "", "herd");
    GUI::Box(Rect(W / 2 - 110 * hs, H / 2 - 60 * hs, 220 * hs, 100 * hs), "", "frame2by1");
    if (GUI::Button(Rect(W / 2 - 60 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "deny")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
    const Rect text(W / 2 - 100 * hs, H / 2 - 50 * hs, 200 * hs, 80 * hs);
    const char* small = "defaultTextWhiteSmall";
    const int level = HerdMemberRecord::Int(herdStringArray, HerdMemberRecord::Level);
    if (canLevelUp == 0) {
        GUI::Label(text,
                   "Increase your Captures and Victories to level up!\n\n(" +
                       std::to_string(levelUpXPNeeded) + " needed)",
                   small);
    } else if (level >= 100) {
        GUI::Label(text, "Max level reached!", small);
    } else if (level >= staticV::spiritLevel) {
        GUI::Label(text,
                   "Increase spirit to level this animal higher!\n\nSpirit level: " +
                       std::to_string(staticV::spiritLevel) + "\nAnimal level: " + std::to_string(level),
                   small);
    } else if (herdStringArray.size() >= HerdMemberRecord::kFieldCount) {
        GUI::Label(text, "Level up this herd member?", small);
        if (GUI::Button(Rect(W / 2 + 20 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "accept")) {
            playSound(9);
            const int ups = HerdMemberRecord::Int(herdStringArray, HerdMemberRecord::LevelUps);
            // Level and LevelUps rise together, one step per press. Both new values come from
            // numbers read before the writes.
            HerdMemberRecord::Set(herdStringArray, HerdMemberRecord::Level, std::to_string(level + 1));
            HerdMemberRecord::Set(herdStringArray, HerdMemberRecord::LevelUps, std::to_string(ups + 1));
            // The edited record goes back to the full list before the member is selected anew.
            // herdNoSelected is one-based and these calls take an index, so member 3 is passed as
            // 2.
            setHerdStringArrayAll(herdNoSelected - 1);
            setHerdSelected(herdNoSelected - 1);
            // Member 1 is the alpha, whose values are also held apart from the herd screen, so
            // they are fetched again after its level changes.
            if (herdNoSelected == 1) getHerdAlpha();
            setMessageStatus(0);
            touchWait(0.2f);
        }
    }
}
