/*
 * Fills a map tile with wild animals, once, from a coroutine started in Start. spawn waits until
 * the map is ready, then for each try picks a spot, reads the ground's name and lets normalZone or
 * greenZone choose a species. Both go through choose, which leaves its result in CurrentPiece and
 * PieceNumber for spawn to place. mapAnimalStats holds the record of the species drawn last, from
 * which the rarity is read.
 */
#include "creatures/SpawnMapEnemy.h"

#include <cstdlib>
#include <string>

#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/SpawnProbe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/RaycastHit.h"
#include "services/staticV.h"

namespace {

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A whole decimal number, or 0 (no species) for anything else.
int speciesOf(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // "12" is read to its end and gives 12, while "12a" stops at the letter and gives 0. The upper
    // limit keeps the cast to int in range.
    if (*end != '\0' || v < 0 || v > 1000000) return 0;
    return static_cast<int>(v);
}

}  // namespace

void SpawnMapEnemy::Start() {
    StartCoroutine(spawn());
}

Routine SpawnMapEnemy::spawn() {
    if (GameObject* b = GameObject::Find("Brain")) brain = b->GetComponent<Brain>();
    mapAnimalStats = gameObject()->AddComponent<AnimalStats>();
    numToSpawn = staticV::enemyToSpawn;
    if (numToSpawn < 0 || numToSpawn > 100) numToSpawn = kFallbackCount;

    co_await WaitForSeconds(3.0);
    // Nothing is placed before the map lies under the player.
    for (;;) {
        Brain* b = brain.get();
        if (!b) co_return;
        if (b->mapDetected && SpawnProbe::TileReady(transform())) break;
        co_await WaitForSeconds(0.5);
    }

    while (spawned < numToSpawn) {
        // Counted before the probe, so a miss uses up a try: numToSpawn limits the tries, and
        // fewer animals may appear.
        ++spawned;
        SpawnProbe::Pick(transform(), areaToSpawn, areaHeight, position, rotation);
        RaycastHit hit;
        if (std::string name; SpawnProbe::Ground(transform(), position, hit, name)) {
            if (contains(name, " greenZone"))
                greenZone();
            else if (contains(name, "map") || contains(name, "landuse ") || contains(name, "Road"))
                normalZone();
        }

        if (CurrentPiece) {
            // hit is valid here, since CurrentPiece is set only after a successful probe in this
            // round and cleared at its end.
            if (GameObject* animal = Instantiate(CurrentPiece, hit.point, rotation)) {
                EnemyMapAI* ai = animal->AddComponent<EnemyMapAI>();
                enemyMapAICurrent = ai;
                ai->animalNo = PieceNumber;
                ai->Setup();
                animal->transform()->SetParent(transform());
            }
        }
        CurrentPiece = Prefab{};
    }
}

int SpawnMapEnemy::currentRarity() const {
    return mapAnimalStats ? mapAnimalStats->rarity : 1;
}

void SpawnMapEnemy::choose(void (SpawnMapEnemy::*draw)()) {
    CurrentPiece = Prefab{};
    PieceNumber = 0;
    (this->*draw)();
    // Each redraw replaces the earlier species, which makes rare ones scarcer. A first draw of
    // rarity 3 is drawn again; if that gives rarity 1, it stands and the third draw is skipped.
    if (currentRarity() > 1) (this->*draw)();
    if (currentRarity() > 2) (this->*draw)();
    // During this event a species of another rarity gets one more draw, whose result is kept
    // whatever it is.
    if (staticV::eventType == 1 && currentRarity() != staticV::eventAnimalSpawn) (this->*draw)();

    Brain* b = brain.get();
    AnimalStats* master = b ? b->animalStats.get() : nullptr;
    // Number 0 means no species, so nothing is placed for it or for a number beyond the templates.
    if (!master || PieceNumber < 1 || PieceNumber >= static_cast<int>(master->animalAni.size())) return;
    CurrentPiece = master->animalAni[PieceNumber];
}

void SpawnMapEnemy::normalZone() {
    choose(&SpawnMapEnemy::reSpin);
}

void SpawnMapEnemy::greenZone() {
    choose(&SpawnMapEnemy::reSpinGreen);
}

void SpawnMapEnemy::reSpin() {
    Brain* b = brain.get();
    AnimalStats* master = b ? b->animalStats.get() : nullptr;
    const int n = master ? static_cast<int>(master->animalAni.size()) : 0;
    // With no species templates there is nothing to draw.
    if (n < 2) return;
    PieceNumber = Random::Range(1, n - 1);
    // Loads the drawn species at once, because choose reads its rarity to decide on the next draw.
    if (AnimalStats* s = mapAnimalStats.get()) s->setupAnimal(PieceNumber);
}

void SpawnMapEnemy::reSpinGreen() {
    Brain* b = brain.get();
    const int g = b ? static_cast<int>(b->greenZoneAnimalsArray.size()) : 0;
    if (g < 1) return;
    PieceNumber = speciesOf(b->greenZoneAnimalsArray[Random::Range(0, g - 1)]);
    if (AnimalStats* s = mapAnimalStats.get()) s->setupAnimal(PieceNumber);
}
