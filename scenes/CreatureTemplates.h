#pragma once
// The creature side of the map scene's templates: the spawner placed on every new tile, with its
// pickup pools, and the pickups themselves as plain coloured shapes. A pickup is tagged "Touch",
// carries a TouchExtras, and its name starts with the experience it gives and says what it is
// ("Insight", "Totem", "Medicine", "Energy").
#include <vector>

#include "engine/core/Prefab.h"

class CreatureTemplates {
  public:
    // The per-tile spawner: one SpawnMapEnemy and one SpawnMapParts with the pools below.
    static Prefab MapSpawner();

    static std::vector<Prefab> RoadPieces();
    static std::vector<Prefab> LandPieces();
    // Medicine plants: spin, then vanish 5 s after they are taken.
    static std::vector<Prefab> MedicinePlants();
    // A radar dish that spins once taken, and a totem whose hidden part shows.
    static std::vector<Prefab> InsightPickups();
    // Spirit pools: the glow goes out once taken; walking into the pool refills spirit energy.
    static std::vector<Prefab> EnergyPickups();
};
