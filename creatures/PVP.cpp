/*
 * Places a bot near the player and flashes the fight banners. spawnPVPEnemy resets the probe
 * counters, getSpawnArea searches for ground and stores position and rotation, and finishSpawnPVP
 * checks the record and builds the animal from those stored values. A false from any of them means
 * that no bot was placed. The banner methods share one coroutine, which raises a flag for a
 * moment.
 */
#include "creatures/PVP.h"

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/SpawnProbe.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"

// The flag is taken by reference across the wait, so it must live as long as the coroutine; the
// callers pass members of this object.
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

bool PVP::spawnPVPEnemy() {
    attempts = 0;
    // Must be set again for each summon, because a successful search leaves it at 0.
    numAttempts = 10;
    return getSpawnArea();
}

bool PVP::getSpawnArea() {
    Brain* b = brain.get();
    GameObject* player = b ? b->playerObject.get() : nullptr;
    if (!player) return false;
    while (attempts < numAttempts) {
        ++attempts;
        const Vector3 p = player->transform()->position();
        const float a = static_cast<float>(areaToSpawn);
        // x is drawn before z, in two statements: the order of a call's arguments is not fixed.
        const float x = Random::Range(p.x - a, p.x + a);
        const float z = Random::Range(p.z - a, p.z + a);
        position = Vector3(x, 40, z);
        RaycastHit hit;
        std::string n;
        if (!SpawnProbe::Ground(transform(), position, hit, n) || !hit.gameObject()) continue;
        // Ground counts only if its name holds one of these three parts; other hits use up the
        // probe.
        if (n.find("map") == std::string::npos && n.find("landuse") == std::string::npos &&
            n.find("Road") == std::string::npos)
            continue;
        // The probe height of 40 gives way to the height of the ground that was hit.
        position.y = hit.point.y;
        rotation = Quaternion::Euler(0, static_cast<float>(Random::Range(0, 359)), 0);
        numAttempts = 0;
        return finishSpawnPVP();
    }
    return false;
}

bool PVP::finishSpawnPVP() {
    Brain* b = brain.get();
    if (!b || !b->animalStats) return false;
    using R = HerdMemberRecord;
    const std::vector<Prefab>& templates = b->animalStats->animalAni;
    std::vector<std::string>& f = pvpArrayScores;
    // This check has to come first, as the fields are indexed below without another test.
    if (f.size() != R::kFieldCount) {
        Debug::Log("pvp bot: record without 13 fields, nothing summoned");
        return false;
    }
    int value[R::kFieldCount] = {};
    for (const R::Limit& l :
         R::PublishedLimits(static_cast<int>(templates.size()), static_cast<int>(b->stickers.size()))) {
        // Distance, health and animal colour are not the bot's.
        if (l.field == R::Distance || l.field == R::Health || l.field == R::AnimalColour) continue;
        int v = 0;
        if (!R::ParseInt(f[l.field], v) || v < l.lowest) {
            Debug::Log("pvp bot: record field " + std::to_string(l.field) + " not usable, nothing summoned");
            return false;
        }
        // A number that is too high is replaced rather than refused, and written back so that the
        // stored record agrees with the bot.
        if (v > l.highest) {
            v = l.above;
            f[l.field] = std::to_string(v);
        }
        value[l.field] = v;
    }
    const int species = value[R::Species];
    if (species >= static_cast<int>(templates.size()) || !templates[species]) {
        Debug::Log("pvp bot: no template for species " + std::to_string(species));
        return false;
    }
    GameObject* bot = Instantiate(templates[species], position, rotation);
    if (!bot) return false;
    enemyObj = bot;
    EnemyMapAI* ai = bot->AddComponent<EnemyMapAI>();
    enemyMapAI = ai;
    ai->animalNo = species;
    ai->enemyLevel = value[R::Level];
    ai->enemyCaptures = value[R::Captures];
    ai->enemyVictories = value[R::Victories];
    ai->enemyName = f[R::Nickname];
    ai->enemyIV = value[R::Stars];
    ai->enemySpiritColour = value[R::SpiritColour];
    ai->enemySpiritSticker = value[R::Sticker];
    ai->enemySpiritStickerColour = value[R::StickerColour];
    ai->enemyLevelUp = value[R::LevelUps];
    ai->enemyNameOwner = scoresPVPOwner;
    // Set before Setup, which starts the despawn timer only for a bot; animalNo is needed there as
    // well.
    ai->isPVP = true;
    ai->Setup();
    return true;
}
