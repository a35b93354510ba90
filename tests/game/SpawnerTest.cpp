// Tile spawners: the species draws with their rarity thinning and events, green-zone species, the
// pickup pools on open ground, in green zones and with map events, the spawn routine's wait, counts,
// ground kinds and placement, and the spirit-pool refill.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "creatures/PlayerModel.h"
#include "creatures/PlayerTriggers.h"
#include "creatures/SpawnMapEnemy.h"
#include "creatures/SpawnMapParts.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "map/models/Tile.h"
#include "scenes/CreatureTemplates.h"
#include "tests/support/CreatureWorld.h"

namespace {

using namespace creaturetest;

// Reads the rarity from a freshly set up row, so the expected shares below come from the same
// species table as the draws.
int rarityOf(int species) {
    AnimalStats row;
    row.setupAnimal(species);
    return row.rarity;
}

// Within four standard deviations of the expected share over n draws.
void expectShare(int hits, int n, double expected, const std::string& what) {
    // The spread of a share over n independent draws. For 1/2 over 36000 draws it is 0.0026, so
    // the check allows about 0.0105 either way; the 1e-9 leaves room for rounding when the
    // expected share is 0 or 1.
    const double sigma = std::sqrt(expected * (1 - expected) / n);
    EXPECT_NEAR(static_cast<double>(hits) / n, expected, 4 * sigma + 1e-9) << what;
}

// Tests the spawners in two ways. The choosers are called directly, outside their routines, which
// makes tens of thousands of draws cheap; the placement tests instead start a whole spawner from
// the template and advance the clock until it acts. In that second way brain->mapDetected, the
// ground under the spawner and the counts in staticV decide what happens, and the placed pieces
// are found as the spawner's children.
class Spawner : public CreatureWorld {
  protected:
    // A species draw component used directly, outside its routine.
    SpawnMapEnemy* enemyDraws() {
        GameObject* o = GameObject::Create("draws");
        auto* s = o->AddComponent<SpawnMapEnemy>();
        s->brain = brain;
        s->mapAnimalStats = o->AddComponent<AnimalStats>();
        return s;
    }
    SpawnMapParts* partDraws() {
        Prefab spawnerTemplate = CreatureTemplates::MapSpawner();
        GameObject* o = Instantiate(spawnerTemplate);
        // Both routines are switched off, as only the choosers are called. The template is used
        // because it brings the filled pickup pools.
        o->GetComponent<SpawnMapEnemy>()->enabled = false;
        auto* p = o->GetComponent<SpawnMapParts>();
        p->enabled = false;
        p->brain = brain;
        return p;
    }
    // The share of each rarity over n normal-ground draws.
    std::map<int, int> rarities(SpawnMapEnemy* s, int n) {
        std::map<int, int> out;
        for (int i = 0; i < n; ++i) {
            s->normalZone();
            ++out[rarityOf(s->PieceNumber)];
        }
        return out;
    }
    // Kinds of pickups chosen by `choose` over n attempts ("" for none).
    std::map<std::string, int> kinds(SpawnMapParts* p, void (SpawnMapParts::*choose)(), int n) {
        std::map<std::string, int> out;
        for (int i = 0; i < n; ++i) {
            // Emptied before each attempt, so that one which chooses nothing counts under ""
            // instead of repeating the last kind.
            p->CurrentPiece = Prefab{};
            (p->*choose)();
            ++out[kindOf(p->CurrentPiece.name)];
        }
        return out;
    }
    static std::string kindOf(const std::string& name) {
        for (const char* k : {"Medicine", "Insight", "Energy", "Land", "Road"})
            if (name.find(k) != std::string::npos) return k;
        return name;
    }
    // The per-tile spawner template at that point; started by the next tick.
    GameObject* spawner(Vector3 at = Vector3()) {
        GameObject* s = Instantiate(CreatureTemplates::MapSpawner());
        s->transform()->setPosition(at);
        return s;
    }
    std::vector<GameObject*> childrenOf(GameObject* s, const std::string& tag = "") const {
        std::vector<GameObject*> out;
        for (Transform* c : s->transform()->children())
            if (tag.empty() || c->gameObject()->CompareTag(tag)) out.push_back(c->gameObject());
        return out;
    }
};

TEST_F(Spawner, OrdinaryGroundThinsOutTheRarerSpeciesAsTheThreeDrawsGive) {
    double p[5] = {};
    // Each of the 49 species is equally likely in a single draw, so p[r] is the share of species
    // with rarity r. Index 0 stays unused.
    for (int n = 1; n <= 49; ++n) p[rarityOf(n)] += 1.0 / 49;
    const double q = 1 - p[1], rare = p[3] + p[4];
    // Three ways to end: a common first draw (p1), a second draw of rarity 1 or 2 after a first
    // that was not common (q), or a third draw after a rare second one (q x rare), which stands
    // whatever it is. The four shares add up to 1.
    const double expected[5] = {0, p[1] + q * p[1] + q * rare * p[1], q * p[2] + q * rare * p[2],
                                q * rare * p[3], q * rare * p[4]};
    const int n = 40000;
    auto got = rarities(enemyDraws(), n);
    for (int r = 1; r <= 4; ++r) expectShare(got[r], n, expected[r], "rarity " + std::to_string(r));
}

TEST_F(Spawner, AnAnimalEventGivesOneMoreDrawToEverySpeciesNotOfItsRarity) {
    staticV::eventType = 1;
    staticV::eventAnimalSpawn = 2;
    double p[5] = {};
    for (int n = 1; n <= 49; ++n) p[rarityOf(n)] += 1.0 / 49;
    const double q = 1 - p[1], rare = p[3] + p[4];
    const double before[5] = {0, p[1] + q * p[1] + q * rare * p[1], q * p[2] + q * rare * p[2],
                              q * rare * p[3], q * rare * p[4]};
    const int n = 40000;
    auto got = rarities(enemyDraws(), n);
    for (int r = 1; r <= 4; ++r) {
        // Rarity 2 keeps what it had and gains p2 of the rest. Any other result is thrown away and
        // drawn again from all species, so rarity r ends at p[r] of the rest, whatever its share
        // was before.
        const double expected = r == 2 ? before[2] + (1 - before[2]) * p[2] : (1 - before[2]) * p[r];
        expectShare(got[r], n, expected, "rarity " + std::to_string(r));
    }
}

TEST_F(Spawner, ASpeciesChoiceMakesAtMostFourDraws) {
    // Species: 8 rarity 1, 4 rarity 2, 9 rarity 1, 1 rarity 3, 44 rarity 4, 16 rarity 3.
    struct Case {
        std::vector<double> draws;
        int eventType;
        int species;
        uint64_t made;
    };
    const Case cases[] = {
        {{8}, 0, 8, 1},     // a common first draw stands
        {{4, 9}, 0, 9, 2},  // a second draw of rarity 1 or 2 stands
        {{4, 4}, 0, 4, 2},
        {{1, 44, 16}, 0, 16, 3},  // a second draw of rarity 3 or 4 is drawn again, and that stands
        {{1, 44, 44}, 0, 44, 3},
        {{1, 44, 16, 8}, 1, 8, 4},  // an event of rarity 2: one more, whatever it gives
        {{4, 4}, 1, 4, 2},
    };
    staticV::eventAnimalSpawn = 2;
    SpawnMapEnemy* s = enemyDraws();
    for (const Case& c : cases) {
        staticV::eventType = c.eventType;
        Random::ClearScript();
        // Scripted draws are species numbers. In {1, 44, 16, 8} species 1 (rarity 3) is refused,
        // 44 (rarity 4) is drawn again, 16 (rarity 3) would stand, and the event adds one more
        // draw that gives 8.
        for (double d : c.draws) Random::ScriptNext({d});
        const uint64_t before = Random::DrawCount();
        s->normalZone();
        // Counting the draws catches one too many, which the chosen species alone might not show.
        EXPECT_EQ(Random::DrawCount() - before, c.made) << c.species;
        EXPECT_EQ(s->PieceNumber, c.species);
        EXPECT_EQ(s->CurrentPiece.name, species->animalAni[c.species].name);
    }
}

TEST_F(Spawner, GreenZonesDrawOnlyFromTheGreenListAndEveryEntryComesUp) {
    // Were the three entries equally likely, each would come up about 1000 times; the rarer ones
    // are thinned out here too, hence 13, then 29, then 1.
    brain->greenZoneAnimalsArray = {"1", "13", "29"};  // rarities 3, 1, 2
    SpawnMapEnemy* s = enemyDraws();
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        s->greenZone();
        ++seen[s->PieceNumber];
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[13], seen[29]);
    EXPECT_GT(seen[29], seen[1]);

    // An empty list places nothing.
    brain->greenZoneAnimalsArray.clear();
    // The piece from the last of the 3000 draws must be cleared, not placed again.
    s->greenZone();
    EXPECT_FALSE(s->CurrentPiece);
}

TEST_F(Spawner, PickupKindsOnOpenGroundAndInGreenZones) {
    SpawnMapParts* p = partDraws();
    const int n = 36000;
    auto open = kinds(p, &SpawnMapParts::normalSpawn, n);
    expectShare(open["Land"], n, 1.0 / 2, "open land");
    expectShare(open["Medicine"], n, 1.0 / 6, "open medicine");
    expectShare(open["Insight"], n, 1.0 / 6, "open insight");
    expectShare(open["Energy"], n, 1.0 / 6, "open energy");

    auto green = kinds(p, &SpawnMapParts::greenZone, n);
    expectShare(green["Medicine"], n, 13.0 / 18, "green medicine");
    expectShare(green["Land"], n, 1.0 / 6, "green land");
    expectShare(green["Insight"], n, 1.0 / 18, "green insight");
    expectShare(green["Energy"], n, 1.0 / 18, "green energy");

    // A map event sends half the green-zone attempts to its pool; an unknown one places nothing there.
    staticV::eventMapSpawn = 3;
    auto event = kinds(p, &SpawnMapParts::greenZone, n);
    // Half the attempts go to the insight pool; of the other half 1/18 is insight as usual, so 1/2
    // + 1/36 = 19/36.
    expectShare(event["Insight"], n, 1.0 / 2 + 1.0 / 36, "insight event");
    staticV::eventMapSpawn = 5;
    auto unknown = kinds(p, &SpawnMapParts::greenZone, n);
    expectShare(unknown[""], n, 1.0 / 2, "unknown event");
}

TEST_F(Spawner, AnimalsWaitForMapGroundThenComeAllInOneFrameHiddenAndUnderTheSpawner) {
    ground("map", Vector3(100, 0, 100), 70);
    staticV::enemyToSpawn = 25;
    staticV::partsToSpawn = 0;
    GameObject* s = spawner(Vector3(100, 0, 100));
    tickFor(6.0);
    EXPECT_TRUE(childrenOf(s).empty());
    brain->mapDetected = true;
    // Polls at 3.0 + 0.5 k s: the next one finds the ground.
    size_t first = 0;
    // Stops at the first frame with any child, so finding 25 there shows that they all came in
    // that one frame. Twelve frames bound the wait if none appear.
    for (int frame = 0; frame < 12 && first == 0; ++frame) {
        tick();
        first = childrenOf(s).size();
    }
    EXPECT_EQ(first, 25u);
    tickFor(10);
    auto animals = childrenOf(s, "Enemy");
    ASSERT_EQ(animals.size(), 25u);
    for (GameObject* a : animals) {
        auto* ai = a->GetComponent<EnemyMapAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->hasSetup);
        EXPECT_FALSE(ai->hasRevealed);
        EXPECT_EQ(ai->animalStats->animalString, species->animalAni[ai->animalNo].name);
        EXPECT_FALSE(a->GetComponent<BoxCollider>()->enabled);
        EXPECT_FALSE(a->GetComponent<PlayerModel>()->skinMesh->enabled);
        const Vector3 at = a->transform()->position();
        EXPECT_LE(std::fabs(at.x - 100), 33.0f);
        EXPECT_LE(std::fabs(at.z - 100), 33.0f);
        // Fliers hover at their species' height.
        EXPECT_NEAR(at.y, std::max(0.0f, ai->animalStats->yHeight), 1e-4);
    }
    // The tile's end takes them along.
    Destroy(s);
    tick();
    EXPECT_EQ(count("Cow"), 0);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
}

// Ground under the player is not enough: a tile whose data come late keeps its spawner waiting, and
// the spawner places everything once its own tile is built.
TEST_F(Spawner, ASpawnerWaitsForItsOwnTileToBeBuilt) {
    using Kartovel::Models::Tile;
    staticV::enemyToSpawn = 20;
    staticV::partsToSpawn = 20;
    brain->mapDetected = true;
    GameObject* tileObject = GameObject::Create("tile 1-1");
    Tile* tile = tileObject->AddComponent<Tile>();
    tileObject->transform()->setPosition(Vector3(100, 0, 100));
    GameObject* s = Instantiate(CreatureTemplates::MapSpawner(), tileObject->transform());
    s->transform()->localPosition = Vector3();
    tickFor(6.0);
    EXPECT_TRUE(childrenOf(s).empty());

    // The late data arrive: the ground and the built state come in the same frame.
    ground("map", Vector3(100, 0, 100), 70)->transform()->SetParent(tileObject->transform());
    tile->loadState = Tile::LoadState::Built;
    tickFor(0.55);
    EXPECT_EQ(childrenOf(s, "Enemy").size(), 20u);
    EXPECT_GT(childrenOf(s).size(), 20u);
}

TEST_F(Spawner, TheServersAnimalCountOutsideZeroToOneHundredBecomesForty) {
    ground("map", Vector3(), 70);
    brain->mapDetected = true;
    staticV::partsToSpawn = 0;
    // 0 and 100 are the ends of the accepted range and stay as given; 101 and -1 lie just outside
    // and give 40.
    for (int given : {0, 100, 101, -1}) {
        SCOPED_TRACE(given);
        staticV::enemyToSpawn = given;
        GameObject* s = spawner();
        tickFor(3.5);
        auto* e = s->GetComponent<SpawnMapEnemy>();
        const int expected = given == 0 ? 0 : given == 100 ? 100 : 40;
        EXPECT_EQ(e->numToSpawn, expected);
        EXPECT_EQ(e->spawned, expected);
        EXPECT_EQ(childrenOf(s, "Enemy").size(), static_cast<size_t>(expected));
        Destroy(s);
        tick();
    }
}

TEST_F(Spawner, WhatTheProbeHitsDecidesWhetherAnAnimalIsPlaced) {
    brain->mapDetected = true;
    // With a single entry the green-zone choice is certain, so species 13 shows that the green
    // list was used.
    brain->greenZoneAnimalsArray = {"13"};
    staticV::enemyToSpawn = 20;
    staticV::partsToSpawn = 0;
    const struct {
        const char* ground;
        bool places;
    } cases[] = {
        {"map", true},          {"landuse park", true}, {"landuse greenZone park", true},
        {"primary Road", true}, {"landuse", false},     {"Water Waters", false},
        {"Buildings", false},   {nullptr, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ground ? c.ground : "nothing");
        GameObject* g = c.ground ? ground(c.ground, Vector3(), 70) : nullptr;
        GameObject* s = spawner();
        tickFor(3.5);
        // The spawned field counts attempts, not animals: it reaches 20 even where the ground
        // refuses each one.
        EXPECT_EQ(s->GetComponent<SpawnMapEnemy>()->spawned, 20);
        auto animals = childrenOf(s, "Enemy");
        EXPECT_EQ(animals.size(), c.places ? 20u : 0u);
        if (c.ground && std::string(c.ground).find("greenZone") != std::string::npos) {
            for (GameObject* a : animals) EXPECT_EQ(a->GetComponent<EnemyMapAI>()->animalNo, 13);
        }
        Destroy(s);
        // Both must be gone before the next case, or its probes could still land on this ground.
        if (g) Destroy(g);
        tick();
    }
}

TEST_F(Spawner, RoadProbesThatRollZeroDoNotCountAndPickupsStayAsTheirTemplates) {
    ground("primary Road", Vector3(), 70);
    brain->mapDetected = true;
    staticV::enemyToSpawn = 0;
    // 101 is out of range and falls back to 50 pickups, whereas 100 is accepted in the next test.
    staticV::partsToSpawn = 101;
    GameObject* s = spawner();
    const uint64_t before = Random::DrawCount();
    tickFor(2.4);
    EXPECT_TRUE(childrenOf(s).empty());
    tickFor(0.2);
    auto pieces = childrenOf(s);
    ASSERT_EQ(pieces.size(), 50u);
    for (GameObject* piece : pieces) EXPECT_EQ(piece->name.rfind("Road ", 0), 0u) << piece->name;
    // A placed piece takes five draws (x, z, turn, roll, template), a given-back attempt four.
    const uint64_t draws = Random::DrawCount() - before;
    // 50 pieces x 5 draws = 250. The rest must be a multiple of 4: with 450 draws in all, 200 / 4
    // = 50 attempts were given back, and 50 of 100 placed is the expected half.
    ASSERT_GE(draws, 250u);
    EXPECT_EQ((draws - 250) % 4, 0u);
    expectShare(50, 50 + static_cast<int>((draws - 250) / 4), 0.5, "road rolls of 1");
}

TEST_F(Spawner, AMapEventOnOpenGroundTakesItsPoolOnHalfTheAttempts) {
    ground("landuse park", Vector3(), 400);
    brain->mapDetected = true;
    staticV::enemyToSpawn = 0;
    staticV::partsToSpawn = 100;
    staticV::eventMapSpawn = 5;  // no such pool: those attempts place nothing
    int placed = 0;
    for (int i = 0; i < 10; ++i) {
        GameObject* s = spawner(Vector3(static_cast<float>(i * 30 - 150), 0, 0));
        auto* parts = s->GetComponent<SpawnMapParts>();
        // Pieces without colliders, so that no probe lands on an earlier pickup.
        parts->landToUse = {namedTemplate("Land")};
        // The pools are replaced before the first tick, while the routine has not yet used them.
        parts->medicineToUse = {namedTemplate("Medicine")};
        parts->insightToUse = {namedTemplate("Insight")};
        parts->energyToUse = {namedTemplate("Energy")};
        tickFor(2.6);
        // Unlike a road roll of zero, an attempt that finds no pool still counts towards the 100.
        EXPECT_EQ(parts->spawned, 100);
        placed += static_cast<int>(childrenOf(s).size());
    }
    // Ten spawners with 100 attempts each make 1000; four deviations allow 437 to 563 pieces.
    expectShare(placed, 1000, 0.5, "placed");
}

TEST_F(Spawner, RoadProbesGiveBackAttemptsOnlyUpToABound) {
    ground("primary Road", Vector3(), 70);
    brain->mapDetected = true;
    staticV::enemyToSpawn = 0;
    staticV::partsToSpawn = 2;
    GameObject* s = spawner();
    auto* parts = s->GetComponent<SpawnMapParts>();
    tickFor(2.4);
    // Every probe lands on the road and rolls 0 (x, z, turn, roll).
    for (int i = 0; i < 30; ++i) Random::ScriptNext({1, 1, 0, 0});
    tickFor(0.2);
    // Two attempts allow eight probes; past them a road roll of 0 counts.
    EXPECT_EQ(parts->spawned, 2);
    EXPECT_EQ(parts->probes, 2 * SpawnMapParts::kProbesPerAttempt + 1);
    EXPECT_EQ(Random::ScriptedLeft(), (30u - parts->probes) * 4);
    EXPECT_TRUE(childrenOf(s).empty());
    Random::ClearScript();
}

TEST_F(Spawner, OnlyVolumesNamedFromTheStartTriggerPondRefillAndStoreSpiritEnergy) {
    auto* triggers = player->AddComponent<PlayerTriggers>();
    const struct {
        const char* name;
        bool refills;
    } cases[] = {{"TriggerPond", true}, {"TriggerPond (3)", true}, {"TriggerPondDeep", true},
                 {"Trigger", false},    {"TriggerLake", false},    {"A TriggerPond", false}};
    for (auto& c : cases) {
        staticV::spiritEnergy = 2;
        staticV::spiritEnergyMax = 13;
        save->stored.clear();
        GameObject* v = GameObject::Create(c.name);
        auto* volume = v->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        triggers->OnTriggerEnter(volume);
        EXPECT_EQ(staticV::spiritEnergy, c.refills ? 13 : 2) << c.name;
        // The refill is stored when it happens.
        EXPECT_EQ(save->stored, c.refills ? std::vector<int>{3} : std::vector<int>{}) << c.name;
    }
}

}  // namespace
