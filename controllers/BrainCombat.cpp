// The player's side of a fight: strikes, blocks, counters, the combat banners and the defeated screen.
#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/PVP.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animation.h"
#include "services/staticV.h"

// Strikes the current target with a fresh damage roll; applyDamage also calls this for a counter.
// A missing or defeated target ends the call early.
void Brain::playerAttacking() {
    EnemyMapAI* enemy = enemyMapAI.get();
    if (!enemy || enemy->animalLives <= 0) return;
    if (GameObject* player = playerObject.get()) {
        const Vector3 e = enemy->transform()->position();
        // The look-at point uses the player's own height, so the model turns without tilting
        // toward higher or lower ground.
        player->transform()->LookAt(Vector3(e.x, player->transform()->position().y, e.z));
    }
    if (GameObject* model = playerModel.get())
        if (Animation* anim = model->GetComponent<Animation>(); anim && animalStats)
            anim->CrossFade(animalStats->attackAni);
    setCombatAttack();
    enemy->applyDamage(static_cast<float>(combatAttack));
    if (spiritWalking) becomeSpirit(0);
    attackingGUIShow();
}

// Damage is capped at 15 and raised to at least 1, or to 5 above level 50; a critical then doubles
// it, so 30 is the highest result. A roll of 3 at level 60 becomes 5, and 10 on a critical.
void Brain::setCombatAttack() {
    combatAttack = Random::Range(0, staticV::alphaCombatAttackMax);
    if (combatAttack > 15) combatAttack = 15;
    if (combatAttack == 0) combatAttack = 1;
    if (staticV::alphaLevel > 50 && combatAttack <= 4) combatAttack = 5;
    if (Random::OneIn(combatCriticalBonus)) {
        playSound(15);
        combatAttack *= 2;
        criticalGUIShow();
    }
}

// The flag is held by reference across the wait, so it must outlive the 0.3 seconds; the callers
// pass fields of Brain, which mapGUI reads.
Routine Brain::bannerRoutine(bool& flag) {
    flag = true;
    co_await WaitForSeconds(0.3);
    flag = false;
}

void Brain::attackingGUIShow() {
    StartCoroutine(bannerRoutine(attackingShowing));
}
void Brain::attackedGUIShow() {
    StartCoroutine(bannerRoutine(attackedShowing));
}
void Brain::defendGUIShow() {
    StartCoroutine(bannerRoutine(defendShowing));
}
void Brain::criticalGUIShow() {
    StartCoroutine(bannerRoutine(criticalShowing));
}
void Brain::counterGUIShow() {
    StartCoroutine(bannerRoutine(counterShowing));
}

// Strikes count only on the map screen with no popup open. Block and counter are separate rolls,
// so one strike can be both blocked and countered.
void Brain::applyDamage(float amount, EnemyMapAI* striker) {
    if (guiStatus != 2 || messageStatus != 0) return;
    if (spiritWalking) becomeSpirit(0);
    if (staticV::alphaHealth > 0) {
        if (amount > 0 && Random::OneIn(combatDefendBonus)) amount = 0;
        if (Random::OneIn(combatCounterBonus)) {
            playSound(13);
            // playerAttacking hits enemyMapAI, so the striker becomes the target first; a null
            // striker leaves the current target in place.
            if (striker) enemyMapAI = striker;
            playerAttacking();
            counterGUIShow();
        }
    }
    if (amount > 0) {
        playSound(19);
        attackedGUIShow();
    } else {
        defendGUIShow();
        playSound(14);
    }
    if (amount > 0 && staticV::alphaHealth > 0) {
        staticV::alphaHealth -= amount;
        setAlphaStringArray();
    }
    if (staticV::alphaHealth > 0) return;

    // A strike can take the health below zero, such as 3 - 5 = -2, so it is set to 0 before the
    // record is written again.
    staticV::alphaHealth = 0;
    alphaHealthDefeated = staticV::alphaHealthMax / 50;
    const float hs = heightScale;
    heartPositionW = static_cast<float>(Screen::width) / 2 - 30 * hs;
    heartPositionH = static_cast<float>(Screen::height) / 2 - 30 * hs;
    setAlphaStringArray();
    // A counter-attack in this strike may have defeated the animal and begun the catch pause: the
    // alpha's defeat wins, and the animal escapes instead of being caught by a fallen alpha.
    if (EnemyMapAI* defeated = enemyMapAIDefeated.get()) defeated->cancelPendingCatch();
    setGuiStatus(5);
    gpsOff();
}

// Taps fill alphaHealthDefeated while the real health stays 0; only a bar filled past the maximum
// restores the health and returns to the map.
void Brain::defeatedGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    GUI::Label(Rect(0, 0, W, H), "", "blackFaderMiddle");
    healthBarWidth = staticV::alphaHealthMax > 0 ? W / staticV::alphaHealthMax * alphaHealthDefeated : 0;
    GUI::Label(Rect(0, H - 6 * hs, healthBarWidth, 6 * hs), "", "healthBar");
    GUI::Label(Rect(healthBarWidthZag - 60 * hs, H - 26 * hs, 60 * hs, 20 * hs), "", "healthBarZag");
    healthBarWidthZag += hs;
    if (healthBarWidthZag > healthBarWidth) healthBarWidthZag = 0;
    const Rect panel(W / 2 - 80 * hs, H / 2 + 40 * hs, 160 * hs, 40 * hs);
    GUI::Label(panel, "", "frame5by1");
    GUI::Label(panel, "Emergency: Health low\nTap heart to heal!", "defaultTextWhiteSmall");

    if (!GUI::Button(Rect(heartPositionW, heartPositionH, 60 * hs, 60 * hs), "", "heartLife")) return;
    playSound(20);
    const float m = notchMargin;
    // The limits keep the heart on screen: at scale 1, height 320 and no notch margin, its top is
    // at most 250 and its bottom at most 310.
    heartPositionH = Random::Range(30 * hs + m, H - 70 * hs - m);
    heartPositionW = Random::Range(30 * hs + m, W - 70 * hs - m);
    const int level = staticV::medicineLevel;
    // Level 4 heals 8 on a bonus and 2 otherwise (4 / 1.5 truncated); level 1 without a bonus
    // truncates to 0 and is raised to 1.
    medicineHealAmount =
        Random::OneIn(medicineHealBonus) ? level * 2 : Mathf::Truncate(static_cast<float>(level) / 1.5f);
    if (medicineHealAmount <= 0) medicineHealAmount = 1;
    alphaHealthDefeated += static_cast<float>(medicineHealAmount);
    if (alphaHealthDefeated > staticV::alphaHealthMax) {
        alphaHealthDefeated = staticV::alphaHealthMax;
        staticV::alphaHealth = staticV::alphaHealthMax;
        setAlphaStringArray();
        setGuiStatus(2);
    }
}

bool Brain::pvpBannerFlags(std::array<bool, 5>& flags) const {
    const EnemyMapAI* enemy = enemyMapAI.get();
    const PVP* p = pvp.get();
    if (!enemy || !enemy->isPVP || !p) return false;
    // This order matches the banners array in mapGUI, which picks the picture by index, so the two
    // must change together.
    flags = {p->criticalShowing, p->attackingShowing, p->defendShowing, p->attackedShowing,
             p->counterShowing};
    return true;
}
