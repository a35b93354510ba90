// Taps on the map: what the ray hits by tag and name, reach, walking, spirit walks that spend energy,
// pickups with their experience, texts and reactions, and attacks on animals.
#include <string>
#include <vector>

#include "controllers/TouchExtras.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "scenes/CreatureTemplates.h"
#include "tests/support/CreatureWorld.h"

namespace {

using namespace creaturetest;

// Drives the brain's tap handler directly and checks what each tap left behind: the guider's
// position, energy and experience, sounds by number, effects by name and floating texts. A test
// lays ground, sometimes adds a pickup, building or animal, then calls tapAt, which runs the whole
// reaction without a frame having to pass. Frames are ticked just for what takes time, such as
// spinning, vanishing or destruction. The sound and effect counts add up within a test, so later
// checks expect running totals or compare with counts taken before the tap.
class Taps : public CreatureWorld {
  protected:
    // The base set-up has to come first, because guider and brain come from it. locationStatus
    // starts at 1 so that a walk, which sets it to 0, can be told from a refusal.
    void SetUp() override {
        CreatureWorld::SetUp();
        guider->transform()->setPosition(Vector3(0, 0.5f, 0));
        brain->touchRange = 5;
        brain->locationStatus = 1;
        staticV::spiritEnergy = 10;
        staticV::spiritEnergyMax = 10;
    }
    // A tap on the screen point over `at`.
    void tapAt(Vector3 at) {
        // The point only fixes the direction of the ray, so the tap lands on whatever lies first
        // on the line from the camera to `at`, which need not be the object placed there.
        brain->lastTouch = camera->GetComponent<Camera>()->WorldToScreenPoint(at);
        brain->objectTouched();
    }
    // A step may play any one of the sounds 5, 6 and 7, so the sum rises by one whichever was
    // picked.
    int stepSounds() const { return played(5) + played(6) + played(7); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        // rfind with position 0 matches the prefix alone, so a suffix added to the name does no
        // harm. Every object named this way must carry a TextMesh, as the pointer is used
        // unchecked. The texts come in the engine's object order, which the comparisons rely on.
        for (auto& o : Engine::instance().objects())
            if (o->name.rfind("3D Text", 0) == 0) out.push_back(o->GetComponent<TextMesh>()->text);
        return out;
    }
    GameObject* pickup(const Prefab& p, Vector3 at) { return Instantiate(p, at, Quaternion::identity()); }
};

// Walk and SpiritWalk both move the guider, but the second costs one energy. EnergyPopup is a
// refusal that also sets messageStatus to 1.
enum class Outcome { Walk, SpiritWalk, Refused, EnergyPopup };

struct TapCase {
    const char* name;
    const char* tag;
    bool waterWalker;
    int energy;
    Outcome outcome;
};

TEST_F(Taps, WhatTheTapHitsDecidesBetweenWalkingSpiritWalkingAndRefusing) {
    // Neighbouring rows often differ in one thing: water turns from refused to walkable with
    // waterWalker, and "map" with 1 energy still spirit walks, down to 0, while with 0 it brings
    // the popup. A road needs no energy at all.
    const TapCase cases[] = {
        {"landuse park", "Untagged", false, 10, Outcome::SpiritWalk},
        {"landuse", "Untagged", false, 10, Outcome::SpiritWalk},
        {"landuse greenZone park", "Untagged", false, 10, Outcome::SpiritWalk},
        {" greenZone", "Untagged", false, 10, Outcome::Refused},
        {"primary Road", "Untagged", false, 10, Outcome::Walk},
        {"Road", "Untagged", false, 0, Outcome::Walk},
        {"Road map", "Untagged", false, 10, Outcome::Walk},
        {"Water Waters", "Untagged", false, 10, Outcome::Refused},
        {"Water Waters", "Untagged", true, 10, Outcome::Walk},
        {"map", "Untagged", false, 1, Outcome::SpiritWalk},
        {"map", "Untagged", false, 0, Outcome::EnergyPopup},
        {"Buildings", "Untagged", false, 10, Outcome::Refused},
        {"stage", "Floor", false, 10, Outcome::Walk},
    };
    // About 3.2 from the guider's start, well inside the reach of 5, so no row is refused for
    // distance.
    const Vector3 at(3, 0, 1);
    for (const TapCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.waterWalker ? " walker" : "") + " energy " +
                     std::to_string(c.energy));
        GameObject* g = ground(c.name, at, 2);
        g->tag = c.tag;
        species->walkOnWater = c.waterWalker;
        staticV::spiritEnergy = c.energy;
        // The rows share one world, so the state is put back each time. A guider left at the
        // target by the previous row would make a refused tap look like a walk.
        guider->transform()->setPosition(Vector3(0, 0.5f, 0));
        brain->locationStatus = 1;
        brain->messageStatus = 0;
        brain->walkingOnWater = true;  // the last walk ended on water
        const int steps = stepSounds(), refusals = played(8);
        const int walks = count("effect walk"), spirits = count("effect spirit walk"),
                  refused = count("effect refused");

        tapAt(at);

        const bool moves = c.outcome == Outcome::Walk || c.outcome == Outcome::SpiritWalk;
        const Vector3 gp = guider->transform()->position();
        // The guider takes x and z from the tapped point but keeps its own height of 0.5.
        EXPECT_EQ(gp == Vector3(3, 0.5f, 1), moves) << ToString(gp);
        EXPECT_EQ(brain->locationStatus, moves ? 0 : 1);
        EXPECT_EQ(staticV::spiritEnergy, c.energy - (c.outcome == Outcome::SpiritWalk ? 1 : 0));
        EXPECT_EQ(count("effect walk") - walks, c.outcome == Outcome::Walk ? 1 : 0);
        EXPECT_EQ(count("effect spirit walk") - spirits, c.outcome == Outcome::SpiritWalk ? 1 : 0);
        const bool refusal = c.outcome == Outcome::Refused || c.outcome == Outcome::EnergyPopup;
        EXPECT_EQ(count("effect refused") - refused, refusal ? 1 : 0);
        EXPECT_EQ(played(8) - refusals, refusal ? 1 : 0);
        // The floor tag walks without a step sound.
        EXPECT_EQ(stepSounds() - steps, moves && std::string(c.tag) != "Floor" ? 1 : 0);
        EXPECT_EQ(brain->messageStatus, c.outcome == Outcome::EnergyPopup ? 1 : 0);
        // The flag is left unchecked for the floor row and for refusals.
        if (c.outcome == Outcome::SpiritWalk) {
            EXPECT_TRUE(brain->spiritWalking);
        } else if (c.outcome == Outcome::Walk && std::string(c.tag) != "Floor") {
            EXPECT_FALSE(brain->spiritWalking);
        }
        // Every walk tells whether it ends on water; a refused tap leaves the avatar where it was.
        EXPECT_EQ(brain->walkingOnWater,
                  moves ? c.waterWalker && std::string(c.name) == "Water Waters" : true);
        if (moves) {
            EXPECT_EQ(brain->lookatRotation, Vector3(3, 0, 1));
        }
        // The tick lets the destruction finish before the next row lays its ground on the same
        // spot, where the old one could still catch the ray.
        Destroy(g);
        tick();
    }
}

TEST_F(Taps, ATapOnABuildingReachesTheGroundUnderIt) {
    ground("primary Road", Vector3(3, 0, 1), 4);
    GameObject* building = GameObject::Create("Unknown Buildings");
    // It is the tag that lets the tap through: in the table above, an untagged object merely named
    // "Buildings" is refused.
    building->tag = "Buildings";
    building->transform()->setPosition(Vector3(3, 2, 1));
    auto* box = building->AddComponent<BoxCollider>();
    // Centred at height 2 and 4 tall, the box spans heights 0 to 4 and so covers the tapped point
    // completely.
    box->size = Vector3(2, 4, 2);
    box->isTrigger = true;
    // The ray to the road at (3, 0, 1) meets the building's top first.
    tapAt(Vector3(3, 0, 1));
    EXPECT_EQ(guider->transform()->position(), Vector3(3, 0.5f, 1));
    EXPECT_EQ(count("effect walk"), 1);
    EXPECT_EQ(played(8), 0);
}

TEST_F(Taps, TapsOutOfReachAreRefusedAndTapsOnNothingDoNothing) {
    ground("primary Road", Vector3(0, 0, 0), 30);
    tapAt(Vector3(4.9f, 0, 0));
    EXPECT_EQ(count("effect walk"), 1);
    // The guider now stands at 4.9, only 0.2 from this point, yet the tap is refused: reach is not
    // measured from where the guider has walked to.
    tapAt(Vector3(5.1f, 0, 0));
    EXPECT_EQ(count("effect refused"), 1);
    EXPECT_EQ(played(8), 1);
    EXPECT_NEAR(guider->transform()->position().x, 4.9f, 1e-4);

    tapAt(Vector3(40, 0, 40));  // past the ground: the ray meets nothing
    EXPECT_EQ(count("effect refused"), 1);
    EXPECT_EQ(played(8), 1);
}

TEST_F(Taps, ARadarDishGivesInsightAndSpinsATotemShowsItsHiddenPart) {
    ground("map", Vector3(), 30);
    GameObject* dish = pickup(CreatureTemplates::InsightPickups()[0], Vector3(2, 0, 0));
    GameObject* totem = pickup(CreatureTemplates::InsightPickups()[1], Vector3(-2, 0, 0));
    // The leading digit of the name is the experience given, so the numbers expected below depend
    // on it.
    ASSERT_EQ(dish->name.substr(0, 1), "2");

    tapAt(Vector3(2, 0, 0));
    EXPECT_EQ(played(12), 1);
    EXPECT_EQ(staticV::insightXP, 2);
    EXPECT_EQ(staticV::spiritXP, 2);
    EXPECT_EQ(brain->tempString, "Insight");
    EXPECT_EQ(brain->tempInt, 2);
    EXPECT_EQ(brain->touchExtras.get(), dish->GetComponent<TouchExtras>());
    EXPECT_TRUE(dish->GetComponent<TouchExtras>()->activated);
    // With the collider off, later rays pass through the used dish.
    EXPECT_FALSE(dish->GetComponent<Collider>()->enabled);
    EXPECT_EQ(texts(), (std::vector<std::string>{"2 Insight xp"}));
    EXPECT_EQ(count("effect walk"), 1);
    EXPECT_EQ(staticV::spiritEnergy, 10);  // a pickup costs no energy
    // 3 degrees every 0.04 s, from at once.
    GameObject* head = dish->GetComponent<TouchExtras>()->obj1.get();
    // Turns at 0, 0.04, 0.08, 0.12, 0.16 and 0.2 s make six steps of 3 degrees, hence 18.
    tick(4);  // 0.2 s
    EXPECT_NEAR(head->transform()->localEulerAngles().y, 18, 1e-3);

    GameObject* eye = totem->GetComponent<TouchExtras>()->obj1.get();
    EXPECT_FALSE(eye->activeSelf());
    tapAt(Vector3(-2, 0, 0));
    // The dish's 2 plus 3 from the totem.
    EXPECT_EQ(staticV::insightXP, 5);
    EXPECT_TRUE(eye->activeSelf());
    EXPECT_EQ(eye->transform()->localEulerAngles().y, 0);
}

TEST_F(Taps, AMedicinePlantGivesItsDigitPlusTheHarvestBonusThenVanishesFiveSecondsLater) {
    ground("map", Vector3(), 30);
    staticV::medicineLevel = 10;
    // The bonus is derived from the level by this call, so it must follow the change of
    // medicineLevel.
    brain->setLevelBonuses();
    ASSERT_EQ(brain->medicineXPBonus, 1);
    GameObject* plant = pickup(CreatureTemplates::MedicinePlants()[0], Vector3(2, 0, 0));
    // The reference turns false once the plant is destroyed, where the raw pointer would dangle.
    ObjectRef<GameObject> ref(plant);
    tapAt(Vector3(2, 0, 0));
    EXPECT_EQ(played(11), 1);
    // The digit 1 plus the bonus of 1; the two parts are shown as separate texts.
    EXPECT_EQ(staticV::medicineXP, 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 Medicine xp bonus", "1 Medicine xp"}));
    tickFor(4.9);
    EXPECT_TRUE(ref);
    tickFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Taps, ASpiritPoolRestoresFiveEnergyAndGivesSpiritExperience) {
    ground("map", Vector3(), 30);
    // 4 plus 5 stays below the maximum of 10, so the full amount shows and no cap interferes.
    staticV::spiritEnergy = 4;
    // Set beforehand so that the final check proves the tap cleared it.
    brain->spiritWalking = true;
    GameObject* pool = pickup(CreatureTemplates::EnergyPickups()[0], Vector3(2, 0, 0));
    tapAt(Vector3(2, 0, 0));
    EXPECT_EQ(staticV::spiritEnergy, 9);
    EXPECT_EQ(staticV::spiritXP, 1);
    EXPECT_EQ(brain->tempString, "Spirit");
    EXPECT_EQ(played(4), 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Restored!", "1 Spirit xp"}));
    EXPECT_FALSE(pool->GetComponent<TouchExtras>()->obj1->activeSelf());
    EXPECT_FALSE(brain->spiritWalking);
}

TEST_F(Taps, ATakenPickupIsRefusedAndANameWithoutALeadingDigitGivesTheFallback) {
    ground("map", Vector3(), 30);
    GameObject* pool = pickup(CreatureTemplates::EnergyPickups()[0], Vector3(2, 0, 0));
    // Only the flag is set and the collider stays on, so the ray still hits the pool and the
    // refusal comes from the flag.
    pool->GetComponent<TouchExtras>()->activated = true;
    tapAt(Vector3(2, 0, 0));
    EXPECT_EQ(count("effect refused"), 1);
    EXPECT_EQ(played(8), 1);
    EXPECT_EQ(staticV::spiritXP, 0);

    EXPECT_EQ(Brain::pickupExperience("7 Insight Radar(Clone)"), 7);
    EXPECT_EQ(Brain::pickupExperience("Energy Stone"), Brain::kPickupExperienceFallback);
    EXPECT_EQ(Brain::pickupExperience(""), Brain::kPickupExperienceFallback);
    GameObject* odd = pickup(CreatureTemplates::EnergyPickups()[0], Vector3(-2, 0, 0));
    odd->name = "Energy Stone";
    tapAt(Vector3(-2, 0, 0));
    EXPECT_EQ(staticV::spiritXP, Brain::kPickupExperienceFallback);
}

TEST_F(Taps, APickupOfNoKnownKindShowsNoExperience) {
    ground("map", Vector3(), 30);
    pickup(CreatureTemplates::MedicinePlants()[0], Vector3(2, 0, 0));
    GameObject* stone = pickup(CreatureTemplates::EnergyPickups()[0], Vector3(-2, 0, 0));
    // The digit stays but the word for the kind is gone. The same prefab renamed "Energy Stone"
    // does give spirit experience, so the kind is read from the name.
    stone->name = "7 Stone";
    // The plant goes first so that an earlier text and experience exist which the stone could
    // wrongly repeat.
    tapAt(Vector3(2, 0, 0));
    ASSERT_EQ(texts(), (std::vector<std::string>{"1 Medicine xp"}));
    const int medicine = staticV::medicineXP, spirit = staticV::spiritXP;

    tapAt(Vector3(-2, 0, 0));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 Medicine xp"})) << "not the plant's text again";
    EXPECT_TRUE(stone->GetComponent<TouchExtras>()->activated);
    EXPECT_EQ(staticV::medicineXP, medicine);
    EXPECT_EQ(staticV::spiritXP, spirit);
}

TEST_F(Taps, TappingAnAnimalAttacksItUnlessTheHerdIsFullOrItHasNoHealthLeft) {
    ground("map", Vector3(), 30);
    staticV::alphaCombatAttackMax = 4;
    EnemyMapAI* ai = animal(9, Vector3(2, 0, 0));
    ai->insightReveal();
    const float full = ai->animalLives;

    // A full herd blocks the attack, but the brain still records which animal was tapped.
    brain->herdSize = staticV::herdMax;
    tapAt(Vector3(2, 1, 0));
    EXPECT_EQ(brain->messageStatus, 3);
    EXPECT_EQ(count("effect refused"), 1);
    EXPECT_EQ(ai->animalLives, full);
    EXPECT_EQ(brain->enemyMapAI.get(), ai);

    brain->messageStatus = 0;
    brain->herdSize = 1;
    // The values are used up in the order they are drawn, so an extra random draw earlier in the
    // attack would shift them all.
    Random::ScriptNext({17, 3, 50});  // attack sound 17, strike 3, no critical
    tapAt(Vector3(2, 1, 0));
    EXPECT_EQ(played(17), 1);
    EXPECT_EQ(count("effect attack"), 1);
    EXPECT_EQ(ai->animalLives, full - 3);
    EXPECT_TRUE(ai->aggro);
    EXPECT_TRUE(brain->attackingShowing);

    // The herd has room again, so this second refusal is due to the animal's health alone.
    ai->animalLives = 0;
    tapAt(Vector3(2, 1, 0));
    EXPECT_EQ(count("effect refused"), 2);
}

}  // namespace
