/*
 * Runs one map animal from hidden set-up to its end. insightReveal drives it: it runs Setup and
 * SetupRevealed once each, shows the model, and on later calls lets an aggressive animal strike
 * and a bot heal. applyDamage takes health, wakes the animal and leads to enemyDefeated, which
 * either plays the escape or starts the catch, later closed by catchSuccess or catchFail.
 * animalLives is the shared gate: at zero, reveals and strikes stop. Strikes and the escape are
 * coroutines, so they look up their objects again after waiting.
 */
#include "creatures/EnemyMapAI.h"

#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "creatures/PVP.h"
#include "creatures/PlayerModel.h"
#include "creatures/StatFormulas.h"
#include "creatures/UpdateExtras.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "services/staticV.h"

// These names are the strings passed to InvokeRepeating, IsInvoking and CancelInvoke, so a renamed
// method needs its entry and those calls changed together.
const MessageTable* EnemyMapAI::messageTable() const {
    static const MessageTable table{
        {"lookingAt", &EnemyMapAI::lookingAt},
        {"pvpDespawn", &EnemyMapAI::pvpDespawn},
    };
    return &table;
}

namespace {

// Prefers an Animation on the animal itself, then searches its children, inactive ones included.
// The result can be null, which the callers check.
Animation* modelAnimation(GameObject* animal) {
    if (Animation* a = animal->GetComponent<Animation>()) return a;
    return animal->GetComponentInChildren<Animation>(true);
}

TextMesh* textOf(GameObject* label) {
    return label ? label->GetComponentInChildren<TextMesh>(true) : nullptr;
}

// A missing label is skipped, so callers can write the owner label of a wild animal, which has
// none, without asking first.
void setText(const ObjectRef<TextMesh>& t, const std::string& text) {
    if (TextMesh* m = t.get()) m->text = text;
}

}  // namespace

// ---- Parts of the model.

void EnemyMapAI::setBodyVisible(bool on) {
    if (PlayerModel* p = pm.get())
        if (SkinnedMeshRenderer* r = p->skinMesh.get()) r->enabled = on;
}

// Switches one collider: the animal's own if it has one, otherwise the first found among its
// children.
void EnemyMapAI::setColliderOn(bool on) {
    Collider* c = GetComponent<Collider>();
    if (!c) c = GetComponentInChildren<Collider>(true);
    if (c) c->enabled = on;
}

void EnemyMapAI::setBonusPartsShown(bool on) {
    if (PlayerModel* p = pm.get())
        for (auto& part : p->bonusObjs)
            if (GameObject* o = part.get()) o->SetActive(on);
}

void EnemyMapAI::setHealthBar(float health) {
    // Full width stands for 100 health: 40 health gives a scale of 0.4, and 250 gives 2.5.
    if (GameObject* bar = EnemyIDHP.get()) bar->transform()->localScale.x = health * 0.01f;
}

void EnemyMapAI::addRiseAndVanish() {
    gameObject()->AddComponent<UpdateExtras>();
}

// ---- Set-up and reveal.

void EnemyMapAI::Setup() {
    hasSetup = true;
    if (GameObject* b = GameObject::Find("Brain")) brain = b->GetComponent<Brain>();
    AnimalStats* stats = gameObject()->AddComponent<AnimalStats>();
    animalStats = stats;
    // The species has to be loaded before the next line, which lifts the animal by the record's
    // yHeight along the world's vertical.
    stats->setupAnimal(animalNo);
    if (stats->yHeight > 0) transform()->Translate(Vector3(0, stats->yHeight, 0), Space::World);

    PlayerModel* model = GetComponent<PlayerModel>();
    if (!model) model = GetComponentInChildren<PlayerModel>(true);
    pm = model;
    gameObject()->tag = "Enemy";
    setBodyVisible(false);
    setColliderOn(false);
    setBonusPartsShown(false);
    // A bot belongs to no tile, so the check that removes it once the player has left it behind runs
    // from its placing: one the player never comes near enough to reveal goes as well.
    if (isPVP && !IsInvoking("pvpDespawn")) InvokeRepeating("pvpDespawn", 10, 10);
}

void EnemyMapAI::insightReveal() {
    // A defeated animal is left alone; otherwise the next call would show a body and collider that
    // the catch or escape has hidden.
    if (animalLives <= 0) return;
    if (!hasSetup) Setup();
    if (!hasRevealed) SetupRevealed();
    setBodyVisible(true);
    setColliderOn(true);
    setBonusPartsShown(true);
    if (GameObject* label = EnemyID.get()) label->SetActive(true);
    // An animal that is already aggressive tries a strike on each call; attackPlayerRoutine drops
    // the try if the cooldown still runs.
    if (aggro) {
        lookingAt();
        attackPlayer();
    }
    if (isPVP) pvpHeal();
}

void EnemyMapAI::SetupRevealed() {
    hasRevealed = true;
    Brain* b = brain.get();
    AnimalStats* stats = animalStats.get();

    if (b && b->EnemyID) {
        GameObject* root = Instantiate(b->EnemyID);
        EnemyID = root;
        if (root && b->EnemyIDHP) EnemyIDHP = Instantiate(b->EnemyIDHP, root->transform());
        if (root && b->EnemyIDName) {
            // EnemyIDName is only a handle to the newest label. For a bot it is overwritten below
            // by the owner label, while textName goes on pointing at this first one.
            EnemyIDName = Instantiate(b->EnemyIDName, root->transform());
            textName = textOf(EnemyIDName.get());
        }
    }

    // Only wild animals roll name, level and stars here. A bot arrives with them already filled in
    // from its record.
    if (!isPVP) {
        enemyName = stats ? stats->animalString : std::string();
        enemyLevel = Random::Range(1, staticV::spiritLevel);
        // Heads (0): one to three gold stars; tails: three to five.
        enemyIV = Random::Range(0, 1) == 0 ? Random::Range(1, 3) : Random::Range(3, 5);
    } else {
        // Without an owner the bot itself goes by "anonymous" and its owner label reads "'s".
        if (enemyNameOwner.empty()) enemyName = "anonymous";
        if (enemyName.empty()) enemyName = "anonymous";
        GameObject* root = EnemyID.get();
        if (root && b && b->EnemyIDName) {
            EnemyIDName = Instantiate(b->EnemyIDName, root->transform());
            if (GameObject* owner = EnemyIDName.get()) {
                // One unit higher than the name label, so the two texts do not overlap.
                owner->transform()->localPosition.y += 1;
                textNameOwner = textOf(owner);
                setText(textNameOwner, enemyNameOwner + "'s");
            }
        }
        // The raised rarity makes a bot harder to keep at its defeat, since enemyDefeated draws
        // from a smaller range for a higher rarity.
        if (stats) stats->rarity += 1;
        // Setup starts this timer for a bot, so the check keeps a second one from being added.
        if (!IsInvoking("pvpDespawn")) InvokeRepeating("pvpDespawn", 10, 10);
    }

    setText(textName, enemyName);
    if (GameObject* root = EnemyID.get()) {
        PlayerModel* model = pm.get();
        GameObject* anchor = model ? model->heightObj.get() : nullptr;
        // The label hangs on the model's height anchor, or on the animal itself when there is
        // none. It is first moved to that parent's origin and then raised 1.5 in world space, so
        // the parent's rotation does not tilt the offset.
        root->transform()->SetParent(anchor ? anchor->transform() : transform());
        root->transform()->localPosition = Vector3();
        root->transform()->Translate(Vector3(0, 1.5f, 0), Space::World);
    }

    // Level and stars must be final by here, because the strike limit, the health and the
    // experience below are all computed from them.
    combatAttackMax = StatFormulas::attackMax(enemyLevel, enemyIV);
    setCombatAttack();

    const int health = StatFormulas::maxHealth(stats ? stats->animalLives : 0, enemyLevel, enemyIV);
    animalLives = animalLivesMax = static_cast<float>(health);
    // Health is whole, so health / 15 truncates as its integer quotient does.
    xpWorth = Mathf::Clamp(enemyIV + health / 15 + enemyLevel / 5, 1, 50);
    setHealthBar(animalLives);

    if (Animation* anim = modelAnimation(gameObject()); anim && stats) {
        if (AnimationState* attack = anim->GetState(stats->attackAni)) {
            // A higher layer takes precedence over lower ones, so the attack clip shows over an
            // idle clip that is still playing.
            attack->layer = 2;
            attack->speed = stats->attackSpeedAni;
        }
        if (AnimationState* death = anim->GetState(stats->deathAni))
            death->speed = stats->deathSpeedAni * 0.5f;
    }

    if (isPVP) setLevelBonuses();

    const int temper = stats ? stats->aggro : 1;
    // Temper 3 is aggressive from the reveal and temper 2 in half the cases. Others, and an animal
    // without a record, wait until a strike wakes them.
    if (temper == 3 || (temper == 2 && Random::Range(0, 1) == 0)) {
        aggro = true;
        critAttacked = false;
        // Turns the animal 25 times a second, beginning after one second, until enemyDefeated
        // cancels it.
        InvokeRepeating("lookingAt", 1, 0.04f);
    }
}

void EnemyMapAI::lookingAt() {
    Brain* b = brain.get();
    GameObject* player = b ? b->playerObject.get() : nullptr;
    if (!player) return;
    const Vector3 p = player->transform()->position();
    // The target takes the animal's own height, so it turns about the vertical and does not tilt
    // toward a player above or below.
    lookatRotation = Vector3(p.x, transform()->position().y, p.z);
    transform()->LookAt(lookatRotation);
}

// ---- Strikes.

void EnemyMapAI::setCombatAttack() {
    // Draws of -1 and 0 both end as 0, so a harmless strike has a double share: with a limit of 3,
    // two of the five outcomes. The level floors below then lift weak results, to at least 5 from
    // level 50, 2 from level 20 and 1 from level 5.
    combatAttack = Mathf::Clamp(Random::Range(-1, combatAttackMax), 0, 15);
    if (enemyLevel >= 50) {
        if (combatAttack <= 4) combatAttack = 5;
    } else if (enemyLevel >= 20) {
        if (combatAttack <= 1) combatAttack = 2;
    } else if (enemyLevel >= 5) {
        if (combatAttack == 0) combatAttack = 1;
    }
    // Doubling comes after the clamp, so a critical blow can go beyond 15, up to 30.
    if (isPVP && Random::OneIn(combatCriticalBonus)) {
        combatAttack *= 2;
        if (Brain* b = brain.get())
            if (PVP* p = b->pvp.get()) p->criticalGUIShow();
    }
}

void EnemyMapAI::setLevelBonuses() {
    struct Row {
        int fromLevel, defend, critical, counter, heal;
    };
    static const Row rows[] = {
        {40, 10, 10, 10, 6},   {35, 10, 10, 20, 8},    {30, 20, 10, 20, 8},
        {25, 20, 20, 20, 8},   {15, 20, 20, 20, 10},   {10, 20, 20, 100, 10},
        {5, 100, 20, 100, 10}, {3, 100, 100, 100, 10}, {-2147483647, 100, 100, 100, 50},
    };
    // The first row whose level is reached wins, so rows must stay in descending order with the
    // catch-all last. Level 37 skips the 40 row and takes the 35 row: defend 1 in 10, critical 1
    // in 10, counter 1 in 20, heal 1 in 8.
    for (const Row& r : rows)
        if (enemyLevel >= r.fromLevel) {
            combatDefendBonus = r.defend;
            combatCriticalBonus = r.critical;
            combatCounterBonus = r.counter;
            medicineHealBonus = r.heal;
            return;
        }
}

void EnemyMapAI::attackPlayer() {
    StartCoroutine(attackPlayerRoutine());
}

Routine EnemyMapAI::attackPlayerRoutine() {
    {
        Brain* b = brain.get();
        // A call during the cooldown, outside guiStatus 2 or after defeat is dropped, not queued.
        if (!(playerDamageCooldownVar && b && b->guiStatus == 2 && animalLives > 0)) co_return;
    }
    // The cooldown starts before the wind-up, whose two waits add up to at most 0.8 s, the same
    // length.
    playerDamageCooldown(0.8f);
    setCombatAttack();
    co_await WaitForSeconds(Random::Range(0.0f, 0.4f));

    if (Animation* anim = modelAnimation(gameObject()))
        if (AnimalStats* stats = animalStats.get()) anim->CrossFade(stats->attackAni);
    co_await WaitForSeconds(Random::Range(0.1f, 0.4f));

    // Fetched again because the controller may have gone during the waits; the block above keeps
    // its earlier pointer from being reused here.
    Brain* b = brain.get();
    // Beaten during the wind-up: the blow does not land.
    if (!b || animalLives <= 0) co_return;
    // An ambusher's first blow is doubled once: a strength of 6 deals 12. An animal woken by
    // applyDamage still has critAttacked at true and gets no such blow.
    if (aggro && !critAttacked) {
        b->applyDamage(static_cast<float>(combatAttack * 2), this);
        critAttacked = true;
    } else {
        b->applyDamage(static_cast<float>(combatAttack), this);
    }
    if (PVP* p = b->pvp.get()) p->attackingGUIShow();
}

void EnemyMapAI::playerDamageCooldown(float amount) {
    StartCoroutine(playerDamageCooldownRoutine(amount));
}

Routine EnemyMapAI::playerDamageCooldownRoutine(float amount) {
    playerDamageCooldownVar = false;
    co_await WaitForSeconds(amount);
    playerDamageCooldownVar = true;
}

void EnemyMapAI::applyDamage(float amount) {
    Brain* b = brain.get();
    PVP* p = b ? b->pvp.get() : nullptr;
    // Remembered before any health is taken, so a strike on an animal already at zero cannot run
    // the defeat again.
    const bool wasAlive = animalLives > 0;
    if (isPVP && wasAlive) {
        if (amount > 0 && Random::OneIn(combatDefendBonus)) amount = 0;
        if (Random::OneIn(combatCounterBonus)) {
            // Lifts a running cooldown, since attackPlayer would otherwise drop the counter-blow.
            playerDamageCooldownVar = true;
            attackPlayer();
            if (p) p->counterGUIShow();
        }
    }
    if (p) {
        if (amount > 0)
            p->attackedGUIShow();
        else
            p->defendGUIShow();
    }
    // A blow reduced to 0 by a defence takes no health and does not make the animal aggressive.
    if (amount > 0 && animalLives > 0) {
        aggro = true;
        animalLives -= amount;
        setHealthBar(animalLives);
        lookingAt();
        attackPlayer();
    }
    // Only the strike that takes the last health defeats: the reward is given once.
    if (wasAlive && animalLives <= 0) enemyDefeated();
}

// ---- Defeat, catch and escape.

void EnemyMapAI::enemyDefeated() {
    // The last strike may have pushed health below zero; this pins it for the bar and the later
    // checks.
    animalLives = 0;
    CancelInvoke("lookingAt");
    // A bot in the catch stands far from the player; it leaves as a caught or escaped animal does.
    CancelInvoke("pvpDespawn");
    setHealthBar(0);
    setText(textName, std::to_string(xpWorth) + " combat xp");
    setText(textNameOwner, enemyNameOwner);

    Brain* b = brain.get();
    if (b) b->combatLevelUp(xpWorth);
    staticV::alphaVictories = Mathf::Min(staticV::alphaVictories + 1, 9999);
    if (b) {
        b->setAlphaStringArray();
        b->enemyMapAIDefeated = this;
    }

    const int rarity = animalStats ? animalStats->rarity : 1;
    // Two of the draws mean escape: at rarity 1 the range 0 to 10 gives 2 in 11, at rarity 3 the
    // range 0 to 8 gives 2 in 9.
    if (Random::Range(0, 11 - rarity) <= 1) {
        catchFail(1);
        return;
    }
    setColliderOn(true);
    // Started on this animal and kept in catchStart_, so that cancelPendingCatch can stop it here.
    if (b) catchStart_ = StartCoroutine(b->startCatch());
}

bool EnemyMapAI::cancelPendingCatch() {
    if (!catchStart_.running()) return false;
    StopCoroutine(catchStart_);
    // With the handle cleared, a second call finds nothing running and the escape is not started
    // twice.
    catchStart_ = Coroutine();
    catchFail(1);
    return true;
}

void EnemyMapAI::startCatch() {
    if (GameObject* label = EnemyID.get()) label->SetActive(false);
    if (Animation* anim = modelAnimation(gameObject()))
        if (AnimalStats* stats = animalStats.get()) anim->Play(stats->idleAni);
    // In the catch the strength is fixed at one above the limit instead of rolled: a limit of 3
    // gives 4, which level 50 lifts to 5. The lowest floor begins at level 2 here, not at 5.
    combatAttack = Mathf::Clamp(combatAttackMax + 1, 0, 15);
    if (enemyLevel >= 50) {
        if (combatAttack < 5) combatAttack = 5;
    } else if (enemyLevel >= 20) {
        if (combatAttack < 2) combatAttack = 2;
    } else if (enemyLevel >= 2) {
        if (combatAttack < 1) combatAttack = 1;
    }
}

void EnemyMapAI::catchSuccess() {
    setColliderOn(false);
    setBodyVisible(false);
    setBonusPartsShown(false);
    setText(textName, "Success!");
    setText(textNameOwner, enemyNameOwner);
    if (GameObject* label = EnemyID.get()) label->SetActive(true);
    addRiseAndVanish();
}

void EnemyMapAI::catchFail(int /*status*/) {
    StartCoroutine(catchFailRoutine());
}

Routine EnemyMapAI::catchFailRoutine() {
    setColliderOn(false);
    if (Animation* anim = modelAnimation(gameObject()))
        if (AnimalStats* stats = animalStats.get()) anim->Play(stats->deathAni);
    // Flickers out: off, on, off, ... ending on.
    for (int step = 0; step < 8; ++step) {
        // The last step leaves the body on, which the spirit materials set below need in order to
        // be seen. The eight steps take 1.6 s.
        setBodyVisible(step % 2 == 1);
        co_await WaitForSeconds(0.2);
    }

    Brain* b = brain.get();
    if (PlayerModel* model = pm.get())
        if (SkinnedMeshRenderer* r = model->skinMesh.get(); r && b) {
            // Only the first two slots are replaced and further ones keep their material; an empty
            // list is passed through unchanged.
            CurMaterial = r->sharedMaterials();
            if (!CurMaterial.empty()) CurMaterial[0] = b->spiritMaterial;
            if (CurMaterial.size() > 1) CurMaterial[1] = b->spiritMaterial;
            r->setMaterials(CurMaterial);
        }
    setBonusPartsShown(false);
    co_await WaitForSeconds(1);

    // startCatch hides the label, so the closing text needs it switched on again.
    if (GameObject* label = EnemyID.get()) label->SetActive(true);
    setText(textName, "Spirit escaped!");
    setText(textNameOwner, enemyNameOwner + "'s");
    addRiseAndVanish();
    co_await WaitForSeconds(1.7);
    if (Brain* bb = brain.get()) bb->playSound(21);
}

// ---- Bots.

void EnemyMapAI::pvpHeal() {
    // One health at a chance of 1 in medicineHealBonus per call. At 1 in 6 and a call every 3 s
    // that is about one health in 18 s, never past the maximum.
    if (Random::OneIn(medicineHealBonus)) animalLives += 1;
    if (animalLives > animalLivesMax) animalLives = animalLivesMax;
    setHealthBar(animalLives);
}

void EnemyMapAI::pvpDespawn() {
    Brain* b = brain.get();
    GameObject* player = b ? b->playerObject.get() : nullptr;
    if (!player) return;
    const Vector3 here = transform()->position();
    // Distance includes the height difference. A bot at height 50 or above stays however far the
    // player is.
    if (here.y < 50 && Vector3::Distance(here, player->transform()->position()) > 33) Destroy(gameObject());
}
