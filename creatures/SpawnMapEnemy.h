#pragma once
// Scatters a tile's hidden wild animals, once, when the tile's spawner starts: probes the ground
// under random points around the spawner, draws a species by the kind of ground hit (thinning out
// the rarer ones), places its template and makes it a map animal. Everything placed is the
// spawner's child, so it goes when the tile goes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class AnimalStats;
class Brain;
class EnemyMapAI;

class SpawnMapEnemy : public Behaviour {
  public:
    ObjectRef<Brain> brain;
    int numToSpawn = 50;   // attempts; the server's count replaces it at start
    int areaToSpawn = 33;  // half the side of the probed square
    int areaHeight = 40;   // world height every probe starts from
    Vector3 position;
    Quaternion rotation;
    int PieceNumber = 0;  // species of the current draw
    int spawned = 0;
    Prefab CurrentPiece;  // empty: nothing to place
    ObjectRef<AnimalStats> mapAnimalStats;
    ObjectRef<EnemyMapAI> enemyMapAICurrent;

    // Used when the server's count lies outside 0 to 100.
    static constexpr int kFallbackCount = 40;

    void Start() override;

    // Species choice for a probe on ordinary ground / in a green zone.
    virtual void normalZone();
    virtual void greenZone();
    // One species draw over every species / over the green-zone list.
    virtual void reSpin();
    virtual void reSpinGreen();

  private:
    Routine spawn();
    void choose(void (SpawnMapEnemy::*draw)());
    int currentRarity() const;
};
