#pragma once
// Scatters a tile's pickups and map pieces, once, when the tile's spawner starts: road pieces on
// roads, land pieces, medicine plants, insight stones and energy pickups on open ground, more
// medicine in green zones, and a bias toward the pickup kind of a running map event. Everything
// placed is the spawner's child, so it goes when the tile goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class Brain;

class SpawnMapParts : public Behaviour {
  public:
    std::vector<Prefab> roadsToUse;
    std::vector<Prefab> landToUse;
    std::vector<Prefab> medicineToUse;
    std::vector<Prefab> insightToUse;  // stones and totems
    std::vector<Prefab> energyToUse;
    ObjectRef<Brain> brain;
    int numToSpawn = 50;  // counted attempts; the server's count replaces it at start
    int areaToSpawn = 33;
    int areaHeight = 40;
    Vector3 position;
    Quaternion rotation;
    int PieceNumber = 0;  // index of the chosen template in its pool
    int spawned = 0;
    Prefab CurrentPiece;  // empty: nothing to place
    int mapRarity = 1;

    // Used when the server's count lies outside 0 to 100.
    static constexpr int kFallbackCount = 50;
    // Probes per counted attempt at most: a tile of roads, where half the probes do not count, still
    // ends (every later road probe counts). Four times the attempts is far above what chance gives.
    static constexpr int kProbesPerAttempt = 4;
    int probes = 0;  // made so far, counted or not

    void Start() override;

    // The ordinary pools (open ground) and the green-zone choice.
    virtual void normalSpawn();
    virtual void greenZone();
    virtual void greenZoneSpawn();

  private:
    Routine spawn();
    // The pool of the running map event.
    void eventSpawn();
    void take(const std::vector<Prefab>& pool);
};
