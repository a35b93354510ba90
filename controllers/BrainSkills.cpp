// Spirit energy, the four skills and their bonuses, and the skill-unlocks popup.
#include <iterator>
#include <string>

#include "controllers/Brain.h"
#include "controllers/MapControls.h"
#include "creatures/PlayerModel.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace {

// Width of an experience bar on the herd screen: 2 hs to 80 hs. A need never worked out shows an
// empty bar rather than dividing by zero.
float barWidth(int xp, int needed, float hs) {
    // Also catches zero xp, which would give a width of 0 and be raised to the same minimum
    // anyway.
    if (needed <= 0 || xp <= 0) return 2 * hs;
    // With hs 1, 25 of 50 xp gives 40, while 1 of 100 gives 0.8 and is raised to 2 so that a
    // sliver stays visible.
    return Mathf::Clamp(80 * hs * static_cast<float>(xp) / static_cast<float>(needed), 2 * hs, 80 * hs);
}

// One page of the unlocks popup. The rows are text only; the bonuses themselves are set in
// setLevelBonuses, so a changed threshold or amount has to be changed in both places.
struct SkillRow {
    int level;
    const char* text;
};

// clang-format off
const SkillRow kSpiritRows[] = {
    {1, "50 max storage\n10 max spirit energy"}, {3, "11 spirit energy"}, {5, "55 max storage\n12 spirit energy"},
    {10, "13 spirit energy"}, {15, "60 max storage\n14 spirit energy"}, {25, "15 spirit energy"},
    {30, "65 max storage\n16 spirit energy"}, {35, "17 spirit energy"}, {40, "18 spirit energy"},
    {50, "70 max storage\n20 spirit energy"},
};
// The catch chance rows at 10, 30 and 50 mirror the steps of catchChancesMax. This table has
// twelve rows where the other three have ten, which unlockTotal must reflect.
const SkillRow kInsightRows[] = {
    {1, "basic stats\n3 catch chances"}, {3, "herd hp\nstat viewable"}, {5, "herd attack\nstat viewable"},
    {10, "extra catch chance\n(4 total)"}, {15, "see enemy level\nwhen catching"},
    {20, "herd speed\nstat viewable"}, {25, "see gold stars\nwhen catching"},
    {30, "extra catch chance\n(5 total)"}, {35, "see enemy hp\nwhen catching"},
    {40, "enemy attack\nwhen catching"}, {45, "enemy speed\nwhen catching"},
    {50, "extra catch chance\n(6 total)"},
};
// The percentages pair with the combat table in setLevelBonuses as 100 divided by its number: 1%
// is 100 there, 5% is 20 and 10% is 10.
const SkillRow kCombatRows[] = {
    {1, "auto defend some\nlow level enemies\n1% crit, defend, counter"},
    {3, "recover more energy\nfrom catching (+1)"}, {5, "auto critical attack\n5% chance"},
    {10, "auto defend\n5% chance"}, {15, "auto counter\n5% chance"},
    {25, "recover more energy\nfrom catching (+3)"}, {30, "auto critical attack\n10% chance"},
    {35, "auto defend\n10% chance"}, {40, "auto counter\n10% chance"},
    {50, "recover more energy\nfrom catching (+5)"},
};
// The revive rows from level 5 on match the captured column in setLevelBonuses: 50% is 0.5, and
// level 50 gives 1.0.
const SkillRow kMedicineRows[] = {
    {1, "captured spirits revive\nwith 33% hp\nbonus heal 2% chance"}, {3, "healing bonus\n10% chance"},
    {5, "captured spirits\nrevive with 50% hp"}, {10, "Herbalism harvest bonus\n1 xp extra"},
    {15, "captured spirits\nrevive with 60% hp"}, {25, "healing bonus\n20% chance"},
    {30, "captured spirits\nrevive with 80% hp"}, {35, "Herbalism harvest bonus\n2 xp extra"},
    {40, "healing bonus\n30% chance"}, {50, "captured spirits\nrevive with 100% hp"},
};
// clang-format on

}  // namespace

// A negative amount spends energy. The result is held between 0 and the current maximum: spending
// 3 with 2 left ends at 0, so a caller that needs the full cost paid must check first.
void Brain::spiritEnergyUp(int amount) {
    staticV::spiritEnergy += amount;
    if (staticV::spiritEnergy > staticV::spiritEnergyMax) staticV::spiritEnergy = staticV::spiritEnergyMax;
    if (staticV::spiritEnergy < 0) staticV::spiritEnergy = 0;
    if (SaveLoad* save = sl.get()) save->crypt(3);
}

// One skill's gain: experience, level-up with its floating text, and the bar.
void Brain::skillGain(int amount, int& xp, int& level, int& needed, float& bar, int cap, const char* text,
                      float raise) {
    if (level < cap) {
        // An amount of 0 is valid and changes no xp, but still works out the need and the bar;
        // startSequence relies on this to fill them from the saved levels.
        xp += amount;
        // Level 3 needs 30: reaching exactly 30 leaves the level alone, 31 raises it to 4.
        needed = level * 10;
        // Strictly more than the need: any excess is dropped.
        if (xp > needed) {
            // One call raises at most one level, however large the amount: 100 xp at level 1 gives
            // level 2 with 0 xp.
            xp = 0;
            level += 1;
            // Worked out again for the new level, as the bar below divides by it.
            needed = level * 10;
            PlayerModel* pm = alphaPlayerModel.get();
            // The level counts even without an alpha or its anchor; only the text is skipped. Each
            // skill passes its own raise, so a skill and the spirit level going up together show
            // their texts at different heights.
            if (GameObject* anchor = pm ? pm->heightObj.get() : nullptr)
                floatingText(text, anchor->transform()->position() + Vector3(-2, raise, 0));
        }
    }
    // A skill at its cap has nothing left to fill: its bar shows full, not empty.
    bar = level >= cap ? 80 * heightScale : barWidth(xp, needed, heightScale);
}

// A copy of the floating-text template, with the template's rotation.
GameObject* Brain::floatingText(const std::string& text, Vector3 at) {
    GameObject* t = MapControls::FloatingText(obj3DText, text, at);
    // If no copy was made, obj3DTextTemp keeps the previous text instead of becoming null.
    if (t) obj3DTextTemp = t;
    return t;
}

// The common end of every gain, since the other three skills finish by calling it. The order
// matters: xp and level first, then the bonuses derived from them, then the save calls.
void Brain::spiritLevelUp(int amount) {
    skillGain(amount, staticV::spiritXP, staticV::spiritLevel, xpSpiritNeeded, xpSpiritBarCurrent,
              kSpiritLevelCap, "Spirit level up!", 2.25f);
    // Reads all four levels, so this one call also picks up a level just gained in insight, combat
    // or medicine.
    setLevelBonuses();
    if (SaveLoad* save = sl.get())
        for (int index = 5; index <= 12; ++index) save->crypt(index);
}

void Brain::insightLevelUp(int amount) {
    skillGain(amount, staticV::insightXP, staticV::insightLevel, xpInsightNeeded, xpInsightBarCurrent,
              kSkillLevelCap, "Insight level up!", 1.5f);
    // Spirit gets the same amount again in full, also when insight is at its cap. It must run
    // after skillGain, because the bonuses and the saving for insight happen in there.
    spiritLevelUp(amount);
}

void Brain::combatLevelUp(int amount) {
    skillGain(amount, staticV::combatXP, staticV::combatLevel, xpCombatNeeded, xpCombatBarCurrent,
              kSkillLevelCap, "Combat level up!", 0.75f);
    spiritLevelUp(amount);
}

void Brain::medicineLevelUp(int amount) {
    skillGain(amount, staticV::medicineXP, staticV::medicineLevel, xpMedicineNeeded, xpMedicineBarCurrent,
              kSkillLevelCap, "Medicine level up!", 0);
    spiritLevelUp(amount);
}

namespace {

struct SpiritRow {
    int from, energyMax, herdOverall;
};
// Sorted from the highest level down, because spiritRow takes the first row whose level is
// reached. Level 12 passes over 50 to 15 and stops at 10, giving 13 energy and a storage cap of
// 55.
const SpiritRow kSpiritBonuses[] = {{50, 20, 70}, {40, 18, 65}, {35, 17, 65}, {30, 16, 65}, {25, 15, 60},
                                    {15, 14, 60}, {10, 13, 55}, {5, 12, 55},  {3, 11, 50},  {1, 10, 50}};

const SpiritRow& spiritRow(int spiritLevel) {
    for (const SpiritRow& r : kSpiritBonuses)
        if (spiritLevel >= r.from) return r;
    // Levels below 1 get the level 1 row, so the returned reference is valid for any input.
    return kSpiritBonuses[std::size(kSpiritBonuses) - 1];
}

}  // namespace

// Depends on its argument alone, not on the saved level, so it can be asked about any level.
int Brain::spiritEnergyMaxFor(int spiritLevel) {
    return spiritRow(spiritLevel).energyMax;
}

int Brain::herdMaxOverallFor(int spiritLevel) {
    return spiritRow(spiritLevel).herdOverall;
}

// Works everything out from the levels and adds to nothing, so it can be repeated freely. It moves
// only the maxima: current energy, catch chances and herd storage stay as they are.
void Brain::setLevelBonuses() {
    staticV::spiritEnergyMax = spiritEnergyMaxFor(staticV::spiritLevel);
    staticV::herdMaxOverall = herdMaxOverallFor(staticV::spiritLevel);

    const int i = staticV::insightLevel;
    catchChancesMax = i >= 50 ? 6 : i >= 30 ? 5 : i >= 10 ? 4 : 3;
    float radarSize = 0.9f;
    touchRange = 6;
    // Level 1 keeps the base values. Level 50 gives a radar size of 50 * 0.022 + 0.9 = 2.0 and a
    // touchRange of 50 * 0.14 + 6 = 13, the distance within which insightActivator reveals
    // animals.
    if (i > 1) {
        radarSize = static_cast<float>(i) * 0.022f + 0.9f;
        touchRange = static_cast<float>(i) * 0.14f + 6;
    }
    if (GameObject* radar = insight.get())
        if (ParticleSystem* ps = radar->GetComponentInChildren<ParticleSystem>(true))
            ps->main.startSize = radarSize;

    struct CombatRow {
        int from, seBonus, block, critical, counter;
    };
    // Highest level first, like the spirit table. Combat level 12 takes the row for 10: energy
    // bonus 1, defend 20, critical 20, and counter still at 100.
    static const CombatRow combat[] = {{50, 5, 10, 10, 10},  {40, 3, 10, 10, 10},  {35, 3, 10, 10, 20},
                                       {30, 3, 20, 10, 20},  {25, 3, 20, 20, 20},  {15, 1, 20, 20, 20},
                                       {10, 1, 20, 20, 100}, {5, 1, 100, 20, 100}, {3, 1, 100, 100, 100}};
    // The values for levels 1 and 2, which no row covers. They are set on every call, so nothing
    // is carried over from an earlier level.
    combatSEBonus = 0;
    combatDefendBonus = combatCriticalBonus = combatCounterBonus = 100;
    for (const CombatRow& r : combat)
        if (staticV::combatLevel >= r.from) {
            combatSEBonus = r.seBonus;
            combatDefendBonus = r.block;
            combatCriticalBonus = r.critical;
            combatCounterBonus = r.counter;
            // Without this the lower rows would overwrite the match, and level 50 would end up
            // with the level 3 values.
            break;
        }

    struct MedicineRow {
        int from, healBonus, xpBonus;
        float captured;
    };
    // Also sorted downwards; level 27 takes the row for 25, giving 8, 1 and 0.6.
    static const MedicineRow medicine[] = {{50, 6, 2, 1.0f},  {40, 6, 2, 0.8f}, {35, 8, 2, 0.8f},
                                           {30, 8, 1, 0.8f},  {25, 8, 1, 0.6f}, {15, 10, 1, 0.6f},
                                           {10, 10, 1, 0.5f}, {5, 10, 0, 0.5f}, {3, 10, 0, 0.3f}};
    medicineHealBonus = 50;
    medicineXPBonus = 0;
    capturedHealBonus = 0.3f;
    for (const MedicineRow& r : medicine)
        if (staticV::medicineLevel >= r.from) {
            medicineHealBonus = r.healBonus;
            medicineXPBonus = r.xpBonus;
            capturedHealBonus = r.captured;
            break;
        }
}

// Fills the fields that LevelsGUI draws, so it has to be called again whenever unlockLevelSelected
// or unlockActive changes.
void Brain::setLevelUnlocksInfo() {
    const SkillRow* rows = nullptr;
    switch (unlockLevelSelected) {
        case 1:
            rows = kSpiritRows;
            // Must equal the length of the chosen table: it bounds the index used below, and a
            // larger number would read past the end.
            unlockTotal = 10;
            currentLevel = staticV::spiritLevel;
            // The numbers are fixed into the text here; a later change shows only after the next
            // call.
            levelsDesc = "spirit\n\n- each level increases wild animal levels\n\ncurrent:\nspirit storage: " +
                         std::to_string(staticV::herdMax) +
                         "\nmax storage: " + std::to_string(staticV::herdMaxOverall) +
                         "\nmax spirit energy: " + std::to_string(staticV::spiritEnergyMax);
            break;
        case 2:
            rows = kInsightRows;
            unlockTotal = 12;
            currentLevel = staticV::insightLevel;
            levelsDesc =
                "insight\n\n- each level increases your radar size\n- you can only interact with objects and "
                "enemies within the radar";
            break;
        case 3:
            rows = kCombatRows;
            unlockTotal = 10;
            currentLevel = staticV::combatLevel;
            levelsDesc =
                "combat\n\n- fight enemies to earn combat xp\n- enemies do not have to be caught, just "
                "defeated";
            break;
        case 4:
            rows = kMedicineRows;
            unlockTotal = 10;
            currentLevel = staticV::medicineLevel;
            levelsDesc =
                "medicine\n\n- collect the medicine plants scattered around the map\n- each medicine level "
                "increases the amount you heal by";
            break;
        default:
            // An unknown selection keeps the previous page, and rows is never used while null.
            return;
    }
    // Needed when the skill changes: page 12 of insight does not exist for spirit, so it goes back
    // to page 1.
    if (unlockActive > unlockTotal || unlockActive < 1) unlockActive = 1;
    unlockLevel = rows[unlockActive - 1].level;
    unlockDesc = rows[unlockActive - 1].text;
}

void Brain::LevelsGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    // Moves the close button left by the safe area's margin taken at scene start, clear of a
    // screen notch.
    const float m = notchMargin;
    if (GUI::Button(Rect(W - 30 * hs - m, 0, 30 * hs, 30 * hs), "", "close")) {
        playSound(1);
        setMessageStatus(0);
        touchWait(0.2f);
    }
    GUI::Label(Rect(W / 2 - 200 * hs, H / 2 - 100 * hs, 400 * hs, 100 * hs), levelsDesc,
               "defaultTextWhiteSmall");
    GUI::Label(Rect(W / 2 - 70 * hs, H / 2 + 5 * hs, 140 * hs, 70 * hs), "", "frame2by1");
    GUI::Label(Rect(W / 2 - 50 * hs, H / 2 + 10 * hs, 100 * hs, 15 * hs),
               "level: " + std::to_string(unlockLevel), "defaultTextWhiteSmall");
    GUI::Label(Rect(W / 2 - 70 * hs, H / 2 + 25 * hs, 140 * hs, 45 * hs), unlockDesc,
               "defaultTextWhiteSmall");
    // Compares with the level stored by setLevelUnlocksInfo: at level 12 a page for level 15 shows
    // deny, and from 15 on accept.
    GUI::Label(Rect(W / 2 - 15 * hs, H / 2 + 80 * hs, 30 * hs, 30 * hs), "",
               currentLevel < unlockLevel ? "deny" : "accept");
    if (GUI::Button(Rect(W / 2 - 120 * hs, H / 2 + 20 * hs, 40 * hs, 40 * hs), "", "arrowL")) {
        playSound(0);
        // Wraps round: going left from page 1 leads to the last page. The refresh must follow, as
        // the labels read stored text; they were drawn earlier in this pass, so the new page
        // appears in the next one.
        if (--unlockActive < 1) unlockActive = unlockTotal;
        setLevelUnlocksInfo();
    }
    if (GUI::Button(Rect(W / 2 + 80 * hs, H / 2 + 20 * hs, 40 * hs, 40 * hs), "", "arrowR")) {
        playSound(0);
        if (++unlockActive > unlockTotal) unlockActive = 1;
        setLevelUnlocksInfo();
    }
}
