/*
 * Holds one constant row of stats for each species and copies the chosen row into the component's
 * public fields. setupAnimal first calls defaults(), then checks the number, then writes the row,
 * so a bad number leaves the six defaulted fields reset and the others as they were. Callers read
 * the fields directly, as MapControls::SeatAlphaModel does with yHeight, so the call has to come
 * before the read. The capsule is the one group that a valid row may leave unwritten.
 */
#include "creatures/AnimalStats.h"

namespace {

// The body capsule of one species. The centre is stored as a height alone because setupAnimal puts
// it on the vertical axis, with x and z at 0. A radius of 0 would still count as a real capsule,
// since the test there is radius >= 0.
struct Capsule {
    float centerY = 0, radius = -1, height = 0;  // radius < 0: the row leaves the capsule as it is
};
// Used by rows 37 to 49, from the Crow to the Dragon. Its centre and height of 0 never reach the
// component, because the radius of -1 skips all three capsule fields together.
constexpr Capsule kNoCapsule{};

// One table row, filled by position, so the member order here and the value order in kSpecies have
// to change together; two neighbours of the same type that swap places still compile. The array
// size is fixed at kSpeciesCount: an extra row fails to compile, but a missing one becomes an
// empty row with null text pointers, so the count and the rows must grow together.
struct SpeciesRow {
    // The name and the four clips must be set in every row, because setupAnimal assigns them to
    // std::string, which must not be given a null pointer.
    const char* name;
    int lives;
    float speed;
    int aggro, rarity, size, zone;
    // Above 0 for species 37 to 44, 48 and 49, up to 1.6 for the Dragon; 0 leaves a seated model
    // at the avatar's origin.
    float yHeight;
    bool walkOnWater;
    const char *idleAni, *runAni, *deathAni, *attackAni;
    // The speeds do not follow the clip order above: run comes before idle. The Crow's 1, 0.5, 1,
    // 1.5 therefore plays Glide at 1 and Fly at 0.5.
    float forwardSpeedAni, idleSpeedAni, deathSpeedAni, attackSpeedAni;
    Capsule capsule;
    float nearClip, extrasSize;
};

// Columns a species does not name hold the value defaults() gives them. Doberman and Dalmatian
// are medium-sized dogs (size 2), like the greyhound and the labrador.
// clang-format off
constexpr SpeciesRow kSpecies[AnimalStats::kSpeciesCount] = {
    // name, lives, speed, aggro, rarity, size, zone, yHeight, walkOnWater,
    //  idle, run, death and attack clips, their playback speeds (run, idle, death, attack),
    //  capsule (centre height, radius, height), nearClip, extrasSize
    {"Elephant", 54, 5.0f, 2, 3, 3, 2, 0.0f, false,
     "idleLookAround", "amble", "death", "TuskComboAttack", 2.1f, 1.0f, 2.2f, 1.0f,
     {1.5f, 1.5f, 2.0f}, 1.5f, 0.75f},
    {"Hippo", 52, 5.0f, 3, 3, 3, 2, 0.0f, true,
     "idle2", "run", "death", "bite", 1.4f, 1.0f, 2.1f, 1.0f,
     {1.25f, 1.25f, 2.0f}, 1.5f, 0.75f},
    {"Rhino", 50, 7.0f, 2, 3, 3, 2, 0.0f, false,
     "idleBreathe", "run", "death", "simpleAttack", 1.6f, 1.0f, 2.2f, 1.0f,
     {1.25f, 1.25f, 2.0f}, 1.5f, 0.75f},
    {"Zebra", 31, 7.0f, 1, 2, 2, 2, 0.0f, false,
     "idleLookAround", "galop", "death", "getHit", 1.3f, 1.0f, 2.1f, 0.75f,
     {0.85f, 0.8f, 1.0f}, 2.0f, 0.5f},
    {"Lion", 40, 7.0f, 3, 3, 2, 2, 0.0f, false,
     "IdleBreathe", "Run", "Death", "ClawsAttack", 1.0f, 1.0f, 2.1f, 1.0f,
     {0.9f, 0.9f, 1.0f}, 2.0f, 0.5f},
    {"Lioness", 39, 6.9f, 3, 2, 2, 2, 0.0f, false,
     "idle", "run", "death", "clawsAttackCombo", 1.6f, 1.0f, 2.1f, 1.0f,
     {0.8f, 0.8f, 1.0f}, 2.0f, 0.5f},
    {"Croc", 45, 5.0f, 3, 3, 3, 1, 0.0f, true,
     "idleStand", "run", "death", "biteHigh", 1.1f, 1.0f, 1.2f, 1.0f,
     {0.8f, 0.8f, 1.0f}, 2.0f, 0.5f},
    {"Chicken", 10, 3.6f, 2, 1, 1, 1, 0.0f, false,
     "idleEat", "run", "death", "getHit", 1.5f, 1.0f, 1.0f, 1.0f,
     {0.3f, 0.3f, 0.5f}, 2.0f, 0.25f},
    {"Cow", 27, 5.0f, 1, 1, 2, 1, 0.0f, false,
     "idle1", "run", "death", "ramAttack", 1.6f, 1.0f, 2.1f, 1.0f,
     {0.9f, 0.9f, 1.0f}, 2.0f, 0.5f},
    {"Goat", 22, 5.4f, 2, 1, 2, 1, 0.0f, false,
     "idleEat", "run", "death", "ramAttack", 2.0f, 1.0f, 2.1f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Pig", 21, 3.5f, 1, 1, 2, 1, 0.0f, false,
     "idle1", "run", "death", "getHit", 1.5f, 1.0f, 2.1f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Sheep", 20, 5.0f, 1, 1, 2, 1, 0.0f, false,
     "idle1", "run", "death", "getHit", 2.2f, 1.0f, 2.1f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Rabbit", 11, 7.0f, 1, 1, 1, 2, 0.0f, false,
     "idle2", "run", "death", "littleMove", 3.2f, 1.0f, 1.0f, 1.0f,
     {0.3f, 0.3f, 0.5f}, 2.0f, 0.25f},
    {"Fox", 15, 7.0f, 2, 2, 1, 1, 0.0f, false,
     "idle1", "run", "death", "bite", 2.0f, 1.0f, 1.3f, 1.0f,
     {0.4f, 0.4f, 0.5f}, 2.0f, 0.25f},
    {"Boar", 32, 5.0f, 2, 2, 2, 2, 0.0f, false,
     "idle1", "run", "death", "attack1", 2.0f, 1.0f, 2.1f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.5f},
    {"Wolf", 38, 7.0f, 3, 3, 2, 1, 0.0f, false,
     "idleLookAround", "run", "death", "standBite", 1.7f, 1.0f, 2.0f, 1.0f,
     {0.8f, 0.8f, 1.0f}, 2.0f, 0.5f},
    {"Stag", 34, 7.0f, 1, 3, 2, 2, 0.0f, false,
     "idle1", "run", "death", "hornAttack1", 2.0f, 1.0f, 2.1f, 1.0f,
     {0.9f, 0.9f, 1.0f}, 2.0f, 0.5f},
    {"Bear", 46, 5.0f, 3, 3, 2, 1, 0.0f, false,
     "idle2Legs", "run", "2LegsDeath", "punchFrontal", 1.5f, 1.0f, 1.2f, 1.0f,
     {0.9f, 0.9f, 1.0f}, 2.0f, 0.5f},
    {"Panda", 28, 5.0f, 1, 3, 2, 2, 0.0f, false,
     "panda_idle", "panda_run", "panda_die", "panda_attack4", 2.2f, 1.0f, 1.0f, 1.0f,
     {0.7f, 0.7f, 1.0f}, 2.0f, 0.5f},
    {"Cobra", 12, 3.5f, 3, 2, 1, 1, 0.0f, false,
     "idle", "walk", "death", "attack", 4.8f, 1.0f, 9.0f, 5.0f,
     {0.6f, 0.5f, 1.2f}, 2.0f, 0.25f},
    {"Bulldog", 16, 5.0f, 1, 1, 1, 1, 0.0f, false,
     "idle", "run", "death", "attack", 2.6f, 1.0f, 3.0f, 1.0f,
     {0.4f, 0.4f, 0.5f}, 2.0f, 0.25f},
    {"Dachshund", 15, 5.0f, 1, 1, 1, 1, 0.0f, false,
     "Smell", "run", "Death_01", "Attack", 2.8f, 1.0f, 1.1f, 1.0f,
     {0.4f, 0.4f, 0.5f}, 2.0f, 0.25f},
    {"Greyhound", 18, 7.0f, 1, 1, 2, 1, 0.0f, false,
     "idle2", "run", "death", "attack", 1.2f, 1.0f, 2.1f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Doberman", 24, 5.0f, 2, 1, 2, 1, 0.0f, false,
     "Fight Idle", "run", "Death01", "Attack", 1.4f, 1.0f, 3.1f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Dalmatian", 19, 5.0f, 1, 1, 2, 1, 0.0f, false,
     "idle", "run", "Death01", "Attack", 1.2f, 1.0f, 2.0f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"GermanShepherd", 25, 5.0f, 2, 2, 2, 1, 0.0f, false,
     "Fight Idle", "run", "Death01", "Attack", 1.2f, 1.0f, 2.0f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Husky", 23, 5.0f, 1, 2, 2, 1, 0.0f, false,
     "idle", "run", "Death01", "Attack", 1.2f, 1.0f, 2.0f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Labrador", 17, 5.0f, 1, 1, 2, 1, 0.0f, false,
     "Simple Idle", "run", "Death01", "Attack", 1.2f, 1.0f, 1.0f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Buffalo", 33, 5.0f, 2, 2, 2, 2, 0.0f, false,
     "Eating", "run", "Death", "Attack", 1.2f, 1.0f, 2.0f, 1.0f,
     {1.1f, 1.1f, 1.0f}, 2.0f, 0.5f},
    {"Cheetah", 39, 9.0f, 3, 3, 2, 2, 0.0f, false,
     "idle", "run", "Death", "Attack", 1.3f, 1.0f, 1.0f, 1.0f,
     {0.8f, 0.8f, 1.0f}, 2.0f, 0.5f},
    {"Camel", 34, 7.0f, 1, 2, 3, 1, 0.0f, false,
     "idle", "run", "Death", "Attack Head", 1.6f, 1.0f, 2.0f, 1.0f,
     {1.0f, 1.0f, 2.0f}, 2.0f, 0.5f},
    {"Gazelle", 30, 8.0f, 1, 2, 2, 2, 0.0f, false,
     "idle", "run", "Death01", "Attack Front", 1.6f, 1.0f, 1.0f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Giraffe", 36, 7.0f, 1, 2, 3, 2, 0.0f, false,
     "idle", "run", "Death", "Attack Head", 1.7f, 1.0f, 1.1f, 1.0f,
     {1.5f, 1.0f, 3.0f}, 1.5f, 0.65f},
    {"Gorilla", 44, 5.0f, 3, 3, 2, 2, 0.0f, false,
     "idle", "run", "Death Back", "Attack", 2.2f, 1.0f, 1.2f, 2.0f,
     {0.8f, 0.8f, 1.0f}, 2.0f, 0.5f},
    {"Hyena", 35, 7.0f, 3, 2, 2, 2, 0.0f, false,
     "idle", "run", "Death", "Attack", 2.0f, 1.0f, 1.0f, 1.0f,
     {0.6f, 0.6f, 1.0f}, 2.0f, 0.35f},
    {"Leopard", 41, 7.0f, 3, 2, 2, 2, 0.0f, false,
     "idle", "run", "Death", "Attack", 1.1f, 1.0f, 1.0f, 1.0f,
     {0.7f, 0.7f, 1.0f}, 2.0f, 0.5f},
    {"Crow", 15, 4.5f, 2, 2, 1, 1, 0.7f, true,
     "Fly", "Glide", "DeathHitTheGround", "FlyingAttack", 1.0f, 0.5f, 1.0f, 1.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Duck", 13, 5.0f, 2, 2, 1, 1, 1.2f, true,
     "Fly", "Glide", "HitTheGround", "GroundLanding", 1.0f, 0.5f, 1.0f, 3.0f,
     kNoCapsule, 2.0f, 0.5f},
    {"Eagle", 38, 9.0f, 3, 3, 2, 1, 1.5f, true,
     "Fly", "Glide", "DeathHitTheGround", "GlideClawsAttack", 1.0f, 0.5f, 1.0f, 1.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Owl", 20, 4.0f, 2, 3, 1, 1, 0.8f, true,
     "Fly", "Glide", "DeathHitTheGround", "GlideClawsAttack", 1.0f, 0.5f, 1.0f, 1.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Pigeon", 12, 3.5f, 1, 1, 1, 1, 1.1f, true,
     "Fly", "Glide", "DeathHitTheGround", "Attack", 1.0f, 0.5f, 1.0f, 1.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Seagull", 14, 2.0f, 3, 1, 1, 1, 1.0f, true,
     "Fly", "Glide", "DeathHitTheGround", "Landing", 1.0f, 0.5f, 1.0f, 1.0f,
     kNoCapsule, 2.0f, 0.5f},
    {"Sparrow", 11, 3.0f, 1, 2, 1, 1, 0.6f, true,
     "Fly", "Glide", "Death", "ClawsAttack", 1.0f, 0.5f, 1.0f, 1.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Raptor", 39, 7.2f, 3, 4, 2, 1, 0.8f, false,
     "idle", "run", "die", "attack", 1.6f, 1.0f, 1.0f, 1.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Tyrannosaurus", 60, 4.6f, 3, 4, 3, 1, 0.0f, false,
     "idle", "run", "die", "attack", 1.2f, 1.0f, 2.1f, 2.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Ankylosaurus", 55, 3.0f, 2, 4, 3, 1, 0.0f, false,
     "idle", "run", "die", "attack", 2.0f, 1.0f, 2.1f, 2.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Carnotaurus", 56, 6.0f, 3, 4, 3, 1, 0.0f, false,
     "idle", "run", "die", "attack", 1.4f, 1.0f, 2.1f, 2.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Spinosaurus", 58, 3.5f, 3, 4, 3, 1, 0.02f, true,
     "idle", "run", "die", "attack", 1.0f, 1.0f, 2.1f, 2.5f,
     kNoCapsule, 2.0f, 0.5f},
    {"Dragon", 62, 4.5f, 2, 4, 3, 1, 1.6f, true,
     "idle", "fly", "die", "attack", 1.0f, 1.0f, 1.5f, 1.8f,
     kNoCapsule, 2.0f, 0.5f},
};
// clang-format on

}  // namespace

// A valid row overwrites all six of these fields, so in this class the values last only when
// setupAnimal rejects the number. Fields outside this list, such as the name, lives and clips, are
// not cleared.
void AnimalStats::defaults() {
    nearClip = 2;
    extrasSize = 0.5f;
    yHeight = 0;
    walkOnWater = false;
    attackSpeedAni = 1;
    zone = 1;
}

void AnimalStats::setupAnimal(int no) {
    defaults();
    // After species 1, a call with 0 keeps the name Elephant and its 54 lives, while nearClip goes
    // from 1.5 back to 2 and zone from 2 to 1.
    if (no < 1 || no > kSpeciesCount) return;
    // Species numbers start at 1 and the rows at 0, so species 8 reads row 7, the Chicken, and 49
    // reads the last row, the Dragon. Herd records store this number, so a row added anywhere but
    // at the end would turn saved animals into other species.
    const SpeciesRow& r = kSpecies[no - 1];
    animalString = r.name;
    animalLives = r.lives;
    forwardSpeed = r.speed;
    aggro = r.aggro;
    rarity = r.rarity;
    size = r.size;
    zone = r.zone;
    yHeight = r.yHeight;
    walkOnWater = r.walkOnWater;
    idleAni = r.idleAni;
    runAni = r.runAni;
    deathAni = r.deathAni;
    attackAni = r.attackAni;
    forwardSpeedAni = r.forwardSpeedAni;
    idleSpeedAni = r.idleSpeedAni;
    deathSpeedAni = r.deathSpeedAni;
    attackSpeedAni = r.attackSpeedAni;
    // Without a capsule the previous values stay: on a component that last held species 1, species
    // 39 keeps the radius 1.5, the height 2 and the centre at 1.5. On a fresh component they stay
    // 0.
    if (r.capsule.radius >= 0) {
        ccCenter = Vector3(0, r.capsule.centerY, 0);
        ccRadius = r.capsule.radius;
        ccHeight = r.capsule.height;
    }
    nearClip = r.nearClip;
    extrasSize = r.extrasSize;
}
