/*
 * Places another player's alpha as a bot and keeps the banner flags of a bot fight. spawnPVPEnemy
 * resets the search, getSpawnArea probes for ground and leaves the spot in position and rotation,
 * and finishSpawnPVP checks the record in pvpArrayScores and builds the bot there. The record and
 * scoresPVPOwner therefore have to be filled in before the search starts. The banners run apart
 * from this, each as a short coroutine that raises and clears one flag.
 */
#include "creatures/PVP.h"

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

// The flag is held by reference across the wait, so it has to be a member of this object; a
// caller's local would be gone when the wait ends.
Routine PVP::banner(bool& flag) {
    flag = true;
    co_await WaitForSeconds(0.3);
    flag = false;
}

void PVP::attackingGUIShow() {
    StartCoroutine(banner(attackingShowing));
}
void PVP::attackedGUIShow() {
    StartCoroutine(banner(attackedShowing));
}
void PVP::defendGUIShow() {
    StartCoroutine(banner(defendShowing));
}
void PVP::criticalGUIShow() {
    StartCoroutine(banner(criticalShowing));
}
void PVP::counterGUIShow() {
    StartCoroutine(banner(counterShowing));
}

void PVP::spawnPVPEnemy() {
    // Both counters need resetting, since a search that found ground leaves numAttempts at 0.
    attempts = 0;
    numAttempts = 10;
    getSpawnArea();
}

void PVP::getSpawnArea() {
    Brain* b = brain.get();
    GameObject* player = b ? b->playerObject.get() : nullptr;
    if (!player) return;
    while (attempts < numAttempts) {
        ++attempts;
        const Vector3 p = player->transform()->position();
        const float a = static_cast<float>(areaToSpawn);
        position = Vector3(Random::Range(p.x - a, p.x + a), 40, Random::Range(p.z - a, p.z + a));
        RaycastHit hit;
        // From height 40 a ray of 50 reaches down to -10 when this object stands upright.
        if (!Physics::Raycast(position, -transform()->up(), hit, 50)) continue;
        GameObject* ground = hit.gameObject();
        if (!ground) continue;
        const std::string& n = ground->name;
        if (n.find("map") == std::string::npos && n.find("landuse") == std::string::npos &&
            n.find("Road") == std::string::npos)
            continue;
        position.y = hit.point.y;
        rotation = Quaternion::Euler(0, static_cast<float>(Random::Range(0, 359)), 0);
        // Ends the loop, and does so before the bot is built: a record that finishSpawnPVP refuses
        // is not tried again on other ground.
        numAttempts = 0;
        finishSpawnPVP();
    }
}

void PVP::finishSpawnPVP() {
    Brain* b = brain.get();
    if (!b || !b->animalStats) return;
    const std::vector<Prefab>& templates = b->animalStats->animalAni;
    std::vector<std::string>& f = pvpArrayScores;
    if (f.size() != HerdMemberRecord::kFieldCount) {
        Debug::Log("pvp bot: record without 13 fields, nothing summoned");
        return;
    }
    struct Limit {
        int field;
        int lowest;
        long above;  // out of range when the value is above this
        int becomes;
    };
    // Too low refuses the record, too high is replaced: level 250 becomes 100, 7 stars become 3.
    // The sizes are cast to long before 1 is taken off, so an empty list gives -1 instead of
    // wrapping round.
    const Limit limits[] = {
        {HerdMemberRecord::Species, 1, static_cast<long>(templates.size()) - 1, 8},
        {HerdMemberRecord::Level, 1, 100, 100},
        {HerdMemberRecord::Captures, 0, 9999, 9999},
        {HerdMemberRecord::Victories, 0, 9999, 9999},
        {HerdMemberRecord::Stars, 1, 5, 3},
        {HerdMemberRecord::SpiritColour, 0, 23, 1},
        {HerdMemberRecord::Sticker, 0, static_cast<long>(b->stickers.size()) - 1, 1},
        {HerdMemberRecord::StickerColour, 0, 23, 1},
        {HerdMemberRecord::LevelUps, 0, 100, 100},
    };
    int value[HerdMemberRecord::kFieldCount] = {};
    for (const Limit& l : limits) {
        int v = 0;
        if (!HerdMemberRecord::ParseInt(f[l.field], v) || v < l.lowest) {
            Debug::Log("pvp bot: record field " + std::to_string(l.field) + " not usable, nothing summoned");
            return;
        }
        if (v > l.above) {
            v = l.becomes;
            f[l.field] = std::to_string(v);
        }
        value[l.field] = v;
    }
    const int species = value[HerdMemberRecord::Species];
    // Checked again because the replacement 8 can itself be out of range: with 6 templates,
    // species 7 becomes 8 and is refused here.
    if (species >= static_cast<int>(templates.size()) || !templates[species]) {
        Debug::Log("pvp bot: no template for species " + std::to_string(species));
        return;
    }
    GameObject* bot = Instantiate(templates[species], position, rotation);
    if (!bot) return;
    enemyObj = bot;
    EnemyMapAI* ai = bot->AddComponent<EnemyMapAI>();
    enemyMapAI = ai;
    ai->animalNo = species;
    ai->enemyLevel = value[HerdMemberRecord::Level];
    ai->enemyCaptures = value[HerdMemberRecord::Captures];
    ai->enemyVictories = value[HerdMemberRecord::Victories];
    ai->enemyName = f[HerdMemberRecord::Nickname];
    ai->enemyIV = value[HerdMemberRecord::Stars];
    ai->enemySpiritColour = value[HerdMemberRecord::SpiritColour];
    ai->enemySpiritSticker = value[HerdMemberRecord::Sticker];
    ai->enemySpiritStickerColour = value[HerdMemberRecord::StickerColour];
    ai->enemyLevelUp = value[HerdMemberRecord::LevelUps];
    ai->enemyNameOwner = scoresPVPOwner;
    ai->isPVP = true;
    // Setup reads animalNo, so it has to come after the fields are filled.
    ai->Setup();
}
