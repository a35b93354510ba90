/*
 * One coroutine does all the work: it waits for the brain and the tile, then makes its probes one
 * after another without a pause. The name of the ground under a probe selects a spawn method, and
 * each path that finds a piece ends in take, which leaves its choice in CurrentPiece. The loop
 * then places that template at the hit point and empties the field for the next probe.
 */
#include "creatures/SpawnMapParts.h"

#include <string>

#include "controllers/Brain.h"
#include "creatures/SpawnProbe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/RaycastHit.h"
#include "services/staticV.h"

namespace {

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

void SpawnMapParts::Start() {
    StartCoroutine(spawn());
}

Routine SpawnMapParts::spawn() {
    if (GameObject* b = GameObject::Find("Brain")) brain = b->GetComponent<Brain>();
    numToSpawn = staticV::partsToSpawn;
    // A count of 0 is kept and places nothing; -1 or 101 is replaced.
    if (numToSpawn < 0 || numToSpawn > 100) numToSpawn = kFallbackCount;

    co_await WaitForSeconds(2.5);
    for (;;) {
        Brain* b = brain.get();
        // Without a brain the routine ends for good and the tile stays empty.
        if (!b) co_return;
        if (b->mapDetected && SpawnProbe::TileReady(transform())) break;
        co_await WaitForSeconds(0.5);
    }

    // With 50 attempts this is 200: a road probe from the 200th on keeps its count even when it
    // places nothing.
    const int maxProbes = numToSpawn * kProbesPerAttempt;
    while (spawned < numToSpawn) {
        ++spawned;
        ++probes;
        SpawnProbe::Pick(transform(), areaToSpawn, areaHeight, position, rotation);
        RaycastHit hit;
        if (std::string name; SpawnProbe::Ground(transform(), position, hit, name)) {
            if (contains(name, "Road")) {
                // Half the road probes place a piece; the other half do not count.
                if (Random::Range(0, 1) == 1)
                    take(roadsToUse);
                else if (probes < maxProbes)
                    --spawned;
            } else if (contains(name, " greenZone")) {
                greenZone();
            } else if (contains(name, "map") || contains(name, "landuse ")) {
                if (staticV::eventMapSpawn > 1 && Random::Range(1, 2) == 2)
                    eventSpawn();
                else
                    normalSpawn();
            }
        }

        if (CurrentPiece)
            if (GameObject* piece = Instantiate(CurrentPiece, hit.point, rotation))
                piece->transform()->SetParent(transform());
        // Without this, a probe that hits nothing would place the previous piece again.
        CurrentPiece = Prefab{};
    }
}

void SpawnMapParts::take(const std::vector<Prefab>& pool) {
    // An empty pool places nothing.
    if (pool.empty()) return;
    // The integer Range includes both ends, hence the size less 1.
    PieceNumber = Random::Range(0, static_cast<int>(pool.size()) - 1);
    CurrentPiece = pool[PieceNumber];
}

void SpawnMapParts::normalSpawn() {
    // Six equally likely values: -1, 0 and 1 give land, so half the draws, and each pickup kind
    // gets one in six.
    mapRarity = Random::Range(-1, 4);
    if (mapRarity <= 1)
        take(landToUse);
    else if (mapRarity == 2)
        take(medicineToUse);
    else if (mapRarity == 3)
        take(insightToUse);
    else
        take(energyToUse);
}

void SpawnMapParts::greenZone() {
    if (staticV::eventMapSpawn > 1 && Random::Range(1, 2) == 2)
        eventSpawn();
    else
        greenZoneSpawn();
}

void SpawnMapParts::greenZoneSpawn() {
    // One draw in three goes to the ordinary pools, so medicine comes up in 2/3 + 1/3 x 1/6, or 13
    // of 18 draws.
    mapRarity = Random::Range(0, 2);
    if (mapRarity == 0)
        normalSpawn();
    else
        take(medicineToUse);
}

void SpawnMapParts::eventSpawn() {
    switch (staticV::eventMapSpawn) {
        case 2:
            take(medicineToUse);
            break;
        case 3:
            take(insightToUse);
            break;
        case 4:
            take(energyToUse);
            break;
        default:
            break;  // no pool: the attempt still counts
    }
}
