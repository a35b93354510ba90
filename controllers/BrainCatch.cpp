// The catch flow: the pause and move into the catch stage, the catch screen, its help popup, the end of
// the catch with its rewards and the new herd member, and the list of species that also appear in
// green zones.
#include <memory>
#include <string>
#include <vector>

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/ThrowBall.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "services/Censor.h"
#include "services/staticV.h"

using R = HerdMemberRecord;

namespace {

constexpr int kMaxCount = 9999;  // captures and victories
constexpr int kColours = 23;

// Watches the 3 s pause, which runs on the defeated animal: if the animal goes away meanwhile (its
// tile unloaded) the routine ends unresumed, and the map screen comes back instead of an empty one.
Routine watchCatchPause(ObjectRef<Brain> brain, ObjectRef<EnemyMapAI> animal, std::shared_ptr<bool> opened) {
    // The flag is shared with startCatch, which sets it when its wait is over. Shared ownership
    // keeps it valid whichever routine ends first.
    while (!*opened) {
        co_await NextFrame();
        Brain* b = brain.get();
        // Everything is read again after the frame. A screen other than -1 means something else
        // has taken over, and the map must not be forced on top of it.
        if (*opened || !b || b->guiStatus != -1) co_return;
        if (!animal) {
            b->setGuiStatus(2);
            co_return;
        }
    }
}

// Herd records are split at "/" and "|", and the saved herd writes "|" as "{}": none of these may come
// from a name.
std::string withoutSeparators(const std::string& name) {
    // Offending characters are dropped, not replaced: "a|b/{c}" becomes "abc", and a name made
    // only of them becomes empty.
    std::string out;
    for (char c : name)
        if (c != '|' && c != '/' && c != '{' && c != '}') out += c;
    return out;
}

// The draw bounds rise with rarity. Values of 1 and below share the first pair, everything above 3
// the last.
int spreadFor(int rarity) {
    if (rarity <= 1) return Random::Range(0, 5);
    if (rarity == 2) return Random::Range(2, 8);
    if (rarity == 3) return Random::Range(4, 10);
    return Random::Range(6, 12);
}

}  // namespace

// ---- Start.

Routine Brain::startCatch() {
    // Either object may be gone after the wait, so both are held as references and tested again.
    // The copy also keeps this catch on its own animal if enemyMapAIDefeated changes meanwhile.
    const ObjectRef<Brain> self = this;
    const ObjectRef<EnemyMapAI> animal = enemyMapAIDefeated;
    // A full herd takes no one in: no catch is played, the animal escapes and the storage popup says
    // why.
    if (herdFull()) {
        if (EnemyMapAI* ai = animal.get()) ai->catchFail(0);
        setGuiStatus(2);
        setMessageStatus(3);
        co_return;
    }
    auto opened = std::make_shared<bool>(false);
    // The watcher reads -1 as "still pausing", so the screen is set before it starts.
    setGuiStatus(-1);
    StartCoroutine(watchCatchPause(self, animal, opened));
    co_await WaitForSeconds(3);
    *opened = true;
    // No member may be touched before this test. The flag above is a local of the routine, so
    // setting it does not need the Brain.
    if (!self) co_return;
    EnemyMapAI* ai = animal.get();
    if (!ai) {
        setGuiStatus(2);
        co_return;
    }

    // Until this popup is closed, catchGUI draws nothing. catchHelpGUI sets shownCatchTutorial on
    // closing, so later catches skip it.
    if (!shownCatchTutorial) setMessageStatus(5);
    setGuiStatus(0);
    // The animal is recorded before the stage opens: the thrower picks its target as it switches on.
    Transform* t = ai->transform();
    enemyMapAIObj = t;
    // The local pose is kept because the placement below moves the animal itself. endCatch puts it
    // back.
    catchMapPos = t->localPosition;
    catchMapRot = t->localRotation;
    setStages(false, false, true);
    // From here on endCatch will act; before this it returns at once.
    catchOpen = true;

    // Rarer animals stand farther away and more to the side.
    Transform* spot = catchTargetPos.get();
    // The spot still stands where the last catch moved it. Resetting it first keeps the offsets
    // from adding up over several catches.
    if (spot) spot->localPosition = Vector3::zero();
    AnimalStats* stats = ai->animalStats.get();
    randomInt = spreadFor(stats ? stats->rarity : 1);
    // A randomInt of 0 would make the upper bound -1, so it gives no spread. With a spread of 3
    // and a centre at x 0, z 10, x falls between -3 and 3 and z between 16 and 19.
    const float spread = static_cast<float>(randomInt > 0 ? Random::Range(0, randomInt - 1) : 0);
    const Vector3 centre = spot ? spot->position() : t->position();
    // x is drawn before z.
    const float x = Random::Range(centre.x - spread, centre.x + spread);
    const float z = Random::Range(centre.z + 2 * spread, centre.z + 3 * spread);
    randomEnemyPos = Vector3(x, centre.y, z);
    if (spot) spot->setPosition(randomEnemyPos);
    t->setPosition(randomEnemyPos);
    // Only the animal is raised by its species height; the spot stays at ground level.
    if (stats && stats->yHeight > 0) t->setPosition(t->position() + Vector3(0, stats->yHeight, 0));

    if (ThrowBall* thrower = throwBall.get()) {
        const Vector3 at = thrower->transform()->position();
        // The thrower's x and z are used with the animal's own height, so it turns towards the
        // thrower without tilting.
        t->LookAt(Vector3(at.x, t->position().y, at.z));
    }
    if (GameObject* label = ai->EnemyID.get()) label->SetActive(false);
    setGuiStatus(3);
}

// ---- End.

bool Brain::herdFull() const {
    // Record 0 is the alpha and counts too: with herdMax 10 the herd is full at the alpha and nine
    // others.
    return static_cast<int>(herdStringArrayAll.size()) >= staticV::herdMax;
}

// A success of 1 takes the animal in, any other value lets it escape. Both ways lead back to the
// map screen, even when the animal no longer exists.
void Brain::endCatch(int success) {
    // Once per catch: a late end (a throw's timer after the results were taken) changes nothing.
    if (!catchOpen) return;
    catchOpen = false;
    showCatchRewardIcon = false;
    setGuiStatus(0);
    if (Transform* t = enemyMapAIObj.get()) {
        t->localPosition = catchMapPos;
        t->localRotation = catchMapRot;
    }
    setStages(true, false, false);

    EnemyMapAI* ai = enemyMapAIDefeated.get();
    // Remembered so that the storage popup opens after the map screen is back.
    bool full = false;
    if (success == 1 && ai) {
        // Checked again at the capture: a full herd takes no one in.
        full = herdFull();
        if (full) {
            ai->catchFail(0);
        } else {
            // The cap comes before caughtRecord reads the level and before the reward can raise
            // the spirit level. A level 40 bot caught at spirit level 12 joins as 12.
            if (ai->isPVP && ai->enemyLevel > staticV::spiritLevel) ai->enemyLevel = staticV::spiritLevel;
            spiritLevelUp(catchXP + catchXPBONUS);
            spiritEnergyUp(catchSE + catchSEBONUS);
            staticV::alphaCaptures = Mathf::Min(staticV::alphaCaptures + 1, kMaxCount);
            setAlphaStringArray();

            // The record goes in first: the herd size is taken from the list, and the calls after
            // it work on the herd including the newcomer.
            herdStringArrayAll.push_back(caughtRecord(*ai));
            herdSize = static_cast<int>(herdStringArrayAll.size());
            setupHerdCharacters();
            setHerdsString();
            ai->catchSuccess();
        }
    } else if (success != 1 && ai) {
        ai->catchFail(0);
    }
    setGuiStatus(2);
    if (full) setMessageStatus(3);
}

std::string Brain::caughtRecord(EnemyMapAI& ai) {
    // A caught animal joins with part of its full health. At the default bonus of 0.3, a maximum
    // of 55 gives 16.5, stored as 16.
    const int h = Mathf::Truncate(ai.animalLivesMax * capturedHealBonus);
    int species = ai.animalNo;
    if (species < 1 || species > AnimalStats::kSpeciesCount) species = R::kFallbackSpecies;
    // Fields are filled by index and start empty, so one that is not set below, such as a wild
    // animal's nickname, is joined as empty text.
    std::vector<std::string> f(R::kFieldCount);
    f[R::Species] = std::to_string(species);
    f[R::Level] = std::to_string(Mathf::Clamp(ai.enemyLevel, 1, 100));
    f[R::Stars] = std::to_string(Mathf::Clamp(ai.enemyIV, 1, 5));
    f[R::Distance] = "0";
    f[R::Health] = std::to_string(Mathf::Max(h, 0));
    f[R::AnimalColour] = "1";
    if (!ai.isPVP) {
        f[R::Captures] = "0";
        f[R::Victories] = "0";
        f[R::SpiritColour] = std::to_string(Random::Range(1, kColours));
        f[R::Sticker] = "0";
        f[R::StickerColour] = "1";
        f[R::LevelUps] = "1";
        return R::JoinFields(f);
    }
    // A bot's values come from another player's published record: each is brought into its range and
    // the name goes through the name filter, so nothing from outside can break the herd text.
    std::string name = ai.enemyName;
    // The filter takes its input through its own field and returns the result, so the field must
    // be set before the call.
    if (Censor* c = censor.get()) {
        c->inputField = name;
        name = c->checkWords(1);
    }
    // Entry 0 means no sticker, so the highest valid type is the size less one: 8 entries allow 0
    // to 7. An empty list allows only 0.
    const int lastSticker = Mathf::Max(static_cast<int>(stickers.size()) - 1, 0);
    f[R::Captures] = std::to_string(Mathf::Clamp(ai.enemyCaptures, 0, kMaxCount));
    f[R::Victories] = std::to_string(Mathf::Clamp(ai.enemyVictories, 0, kMaxCount));
    // Separators are removed after the filter, so its output is covered as well.
    f[R::Nickname] = withoutSeparators(name);
    f[R::SpiritColour] = std::to_string(Mathf::Clamp(ai.enemySpiritColour, 1, kColours));
    f[R::Sticker] = std::to_string(Mathf::Clamp(ai.enemySpiritSticker, 0, lastSticker));
    f[R::StickerColour] = std::to_string(Mathf::Clamp(ai.enemySpiritStickerColour, 0, kColours));
    f[R::LevelUps] = std::to_string(Mathf::Max(ai.enemyLevelUp, 1));
    return R::JoinFields(f);
}

// ---- Catch screen.

void Brain::catchGUI() {
    if (messageStatus != 0) return;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale, m = notchMargin;
    EnemyMapAI* ai = enemyMapAIDefeated.get();
    Transform* animal = enemyMapAIObj.get();

    if (GUI::Button(Rect(m, 0, 30 * hs, 30 * hs), "", "help")) {
        playSound(0);
        setMessageStatus(5);
    }
    // The style name carries the current state, "camBG0" or "camBG1", so the button's look follows
    // the toggle.
    if (GUI::Button(Rect(40 * hs + m, 0, 30 * hs, 30 * hs), "", "camBG" + std::to_string(catchCamera))) {
        playSound(0);
        catchCamera = catchCamera == 0 ? 1 : 0;
        if (catchObjects.size() > 2)
            if (GameObject* backdrop = catchObjects[2].get()) backdrop->SetActive(catchCamera == 1);
    }
    // Only turns the animal to a random heading; the remaining chances are untouched.
    if (animal && GUI::Button(Rect(m, 40 * hs, 30 * hs, 30 * hs), "", "retry")) {
        playSound(2);
        animal->localRotation = Quaternion::Euler(0, static_cast<float>(Random::Range(0, 359)), 0);
    }
    ThrowBall* thrower = throwBall.get();
    if (catchStatus == 0 && thrower && thrower->showRunButton &&
        GUI::Button(Rect(W - 30 * hs - m, 40 * hs, 30 * hs, 30 * hs), "", "run")) {
        playSound(21);
        endCatch(0);
    }

    // Results screen: the rewards are granted only when a tap here calls endCatch(1), not when
    // this status is reached.
    if (catchStatus == 1 && animal && ai) {
        GUI::Label(Rect(0, 0, W, H), "", "blackFader");
        const Rect panel(W / 2 - 110 * hs, H / 2 - 70 * hs, 220 * hs, 140 * hs);
        if (GUI::Button(panel, "", "frame2by1")) {
            playSound(9);
            endCatch(1);
        }
        const std::string species = ai->animalStats ? ai->animalStats->animalString : std::string();
        std::string text = "Results\n\n" + species + "\nSpirit level: " + std::to_string(ai->enemyLevel);
        // The energy bonus alone picks the longer text. A catchSE of 2 with a bonus of 3 reads "2
        // +3", and endCatch grants the sum, 5.
        if (catchSEBONUS != 0)
            text += "\n\nCurve Bonus: " + catchBonusText + "\n\nSpirit XP: " + std::to_string(catchXP) +
                    " +" + std::to_string(catchXPBONUS) + "\nSpirit Energy: " + std::to_string(catchSE) +
                    " +" + std::to_string(catchSEBONUS);
        else
            text +=
                "\n\nSpirit XP: " + std::to_string(catchXP) + "\nSpirit Energy: " + std::to_string(catchSE);
        GUI::Label(panel, text, "defaultTextWhiteSmall");
        // Same test as the cap in endCatch, so the notice appears exactly when the level will be
        // lowered.
        if (ai->isPVP && ai->enemyLevel > staticV::spiritLevel) {
            // A second way to accept. If both buttons answer in one pass, the catchOpen guard
            // makes the later call do nothing.
            if (GUI::Button(Rect(W / 2 - 110 * hs, H / 2 + 60 * hs, 220 * hs, 55 * hs), "", "frame5by1")) {
                playSound(9);
                endCatch(1);
            }
            GUI::Label(Rect(W / 2 - 105 * hs, H / 2 + 60 * hs, 210 * hs, 55 * hs),
                       "(Higher summoned pvp bot spirit levels\nwill revert to your spirit level.)",
                       "defaultTextWhiteSmall");
        }
    }

    // The flag keeps this panel drawn on each pass until endCatch or catchHelpGUI clears it.
    if (catchStatus == 0 && showCatchRewardIcon) catchesEmptyGUI();
    if (catchStatus == 0 && catchChances < catchChancesMax && !showCatchRewardIcon &&
        GUI::Button(Rect(W - 30 * hs - m, 80 * hs, 30 * hs, 30 * hs), "", "catchReward")) {
        playSound(0);
        showCatchRewardIcon = true;
    }
    // Icons run leftwards from the right edge, the first one nearest to it.
    for (int i = 1; i <= catchChances; ++i)
        GUI::Label(Rect(W - m - static_cast<float>(i) * 20 * hs, 0, 20 * hs, 20 * hs), "", "catcherIcon");

    if (!animal || !ai) return;
    // Details unlock by insight level: 15 level, 25 stars, 35 health, 40 attack, 45 speed. At 42
    // all but the speed are shown.
    const int insight = staticV::insightLevel;
    if (insight >= 15)
        GUI::Label(Rect(W - 100 * hs - m, 245 * hs, 100 * hs, 15 * hs),
                   "Level: " + std::to_string(ai->enemyLevel), "defaultTextWhiteSmall");
    if (insight >= 35) {
        std::string stats = "HP: " + R::NumberText(ai->animalLivesMax);
        if (insight >= 40) stats += "  AT: " + std::to_string(ai->combatAttack);
        if (insight >= 45 && ai->animalStats)
            stats += "  SP: " + R::NumberText(ai->animalStats->forwardSpeed);
        const float width = (insight >= 45 ? 105 : 100) * hs;
        GUI::Label(Rect(W - width - m, 260 * hs, width, 15 * hs), stats, "defaultTextWhiteSmall");
    }
    if (insight >= 25)
        for (int i = 0; i < ai->enemyIV; ++i)
            GUI::Label(Rect(W - 85 * hs + static_cast<float>(i) * 15 * hs - m, 276 * hs, 15 * hs, 15 * hs),
                       "", "goldStar");
}

void Brain::catchHelpGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale, m = notchMargin;
    // Both buttons only set this flag, so the closing steps below run once whichever was used.
    bool closed = false;
    if (GUI::Button(Rect(W - 30 * hs - m, 0, 30 * hs, 30 * hs), "", "close")) {
        playSound(1);
        closed = true;
    }
    if (GUI::Button(Rect(W / 2 - 200 * hs, H / 2 - 100 * hs, 400 * hs, 200 * hs), "", "catchTutorial")) {
        playSound(0);
        // The panel lies over the catch view, so touch is held off briefly after the tap that
        // closes it.
        touchWait(0.2f);
        closed = true;
    }
    if (!closed) return;
    showCatchRewardIcon = false;
    setMessageStatus(0);
    shownCatchTutorial = true;
}

// ---- Green-zone species.

void Brain::greenZoneAnimals() {
    // Cleared before the checks, so a missing component leaves an empty list, not an old one.
    greenZoneAnimalsArray.clear();
    AnimalStats* scan = animalStatsOther.get();
    AnimalStats* master = animalStats.get();
    if (!scan || !master) return;
    const int templates = static_cast<int>(master->animalAni.size());
    for (int n = 1; n <= templates; ++n) {
        // The scan component is reused as scratch: each call sets it to species n, and it stays on
        // the last one after the loop. The alpha's own stats only supply the count.
        scan->setupAnimal(n);
        // Species numbers are stored as text, counted from 1: matches at 4 and 9 give "4" and "9".
        if (scan->zone == 2) greenZoneAnimalsArray.push_back(std::to_string(n));
    }
}
