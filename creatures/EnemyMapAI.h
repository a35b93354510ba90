#pragma once
// An animal standing on the map: a wild animal placed by a tile's spawner or a pvp bot. It stays
// hidden until the player's insight reaches it, rolls its stats at that first reveal, shows a floating
// label with a health bar, turns toward the player and strikes while aggressive, takes the player's
// strikes, and at its defeat either escapes or hands itself to the catch.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

class AnimalStats;
class Brain;
class Material;
class PlayerModel;
class TextMesh;

class EnemyMapAI : public Behaviour {
    FENWISP_MESSAGES();

  public:
    int animalNo = 0;  // species; set before Setup
    float animalLives = 100;
    float animalLivesMax = 100;
    ObjectRef<AnimalStats> animalStats;  // this animal's own species record
    ObjectRef<PlayerModel> pm;
    ObjectRef<Brain> brain;
    ObjectRef<GameObject> EnemyID;  // label root
    int enemyLevel = 1;
    int xpWorth = 1;  // combat experience at defeat, 1 to 50
    int enemyIV = 1;  // gold stars, 1 to 5
    std::string enemyName;
    std::string enemyNameOwner;  // a bot's owner; empty for wild animals
    int enemySpiritColour = 1;
    int enemySpiritSticker = 1;
    int enemySpiritStickerColour = 1;
    int enemyCaptures = 0;
    int enemyVictories = 0;
    int enemyLevelUp = 5;
    ObjectRef<GameObject> EnemyIDHP;    // health bar; its x scale is health x 0.01
    ObjectRef<GameObject> EnemyIDName;  // the last name label made
    ObjectRef<TextMesh> textName;
    ObjectRef<TextMesh> textNameOwner;  // bots only
    ObjectRef<GameObject> obj3DTextTemp;
    Vector3 lookatRotation;
    bool aggro = false;
    std::vector<std::shared_ptr<Material>> CurMaterial;  // the model's materials while escaping
    bool hasSetup = false;
    bool hasRevealed = false;
    int intReadyAttack = 0;
    bool playerDamageCooldownVar = true;  // false for 0.8 s after a strike begins
    int combatAttack = 1;                 // strength of the next strike
    int combatAttackMax = 1;
    bool critAttacked =
        true;  // false only for an animal aggressive from its reveal: its first strike doubles
    int randomNo = 1;
    bool isPVP = false;
    int combatDefendBonus = 100;  // bots: chances of 1 in n
    int combatCriticalBonus = 100;
    int combatCounterBonus = 100;
    int medicineHealBonus = 100;
    int pvpEnemyTimer = 360;

    // Hidden set-up, once: species record, tag "Enemy", body, collider and bonus parts off.
    virtual void Setup();
    // The stat roll of the first reveal, once.
    virtual void SetupRevealed();
    virtual void pvpDespawn();
    // The player's strike.
    virtual void applyDamage(float amount);
    virtual void attackPlayer();
    virtual void playerDamageCooldown(float amount);
    virtual void enemyDefeated();
    virtual void startCatch();
    virtual void catchSuccess();
    // The escape, as a routine on this animal.
    virtual void catchFail(int status);
    virtual void lookingAt();
    // Called by the controller for every animal in range, every 3 s.
    virtual void insightReveal();
    virtual void pvpHeal();
    virtual void setCombatAttack();
    virtual void setLevelBonuses();

    // The catch pause started by this animal's defeat is still running: it is stopped and the animal
    // escapes instead. True when there was one. (The alpha's defeat in the same strike wins.)
    bool cancelPendingCatch();

  private:
    Routine attackPlayerRoutine();
    Routine playerDamageCooldownRoutine(float amount);
    Routine catchFailRoutine();
    void setBodyVisible(bool on);
    void setColliderOn(bool on);
    void setBonusPartsShown(bool on);
    void setHealthBar(float health);
    void addRiseAndVanish();
    Coroutine catchStart_;
};
