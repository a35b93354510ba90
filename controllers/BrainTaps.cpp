// Taps on the map: walking, spirit walks, pickups, attacks; and the den.
#include <limits>
#include <string>

#include "controllers/Brain.h"
#include "controllers/MapControls.h"
#include "controllers/TouchExtras.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "map/models/BuildingFootprints.h"
#include "services/staticV.h"

namespace {

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Effects are optional: an unset prefab gives null and shows nothing, so callers can fire one
// without checking first.
GameObject* spawnEffect(const Prefab& effect, Vector3 at) {
    if (!effect) return nullptr;
    GameObject* o = Instantiate(effect);
    if (o) o->transform()->setPosition(at);
    return o;
}

}  // namespace

// Just the first character counts: "3 Medicine" gives 3, "12 Insight" gives 1 and "0 Energy" gives
// 0. An empty name, or one that starts with anything but a digit, gives the fallback.
int Brain::pickupExperience(const std::string& name) {
    if (name.empty() || name[0] < '0' || name[0] > '9') return kPickupExperienceFallback;
    return name[0] - '0';
}

// Handles one tap by testing the target in a fixed order: reach, then the tags Floor, Touch and
// Enemy, then the object's name. Each matching branch returns, so the refusal at the end takes
// whatever matched nothing. A tap that hits no object ends silently, without the refusal effect.
void Brain::objectTouched() {
    GameObject* player = playerObject.get();
    if (!player) return;
    RaycastHit hit;
    GameObject* target = MapControls::TouchedObject(mainCamera.get(), lastTouch, hit);
    if (!target) return;

    auto refuse = [&] {
        spawnEffect(effectTouch2, hit.point);
        playSound(8);
    };
    auto moveGuider = [&] { MapControls::MoveWalkTarget(playerGuider.get(), hit.point); };

    const Vector3 p = player->transform()->position();
    if (Vector3::Distance(hit.point, p) > touchRange) {
        refuse();
        return;
    }
    // Uses the player's own height, so the later LookAt turns the player about the vertical and
    // does not tilt it towards a higher or lower point.
    lookatRotation = Vector3(hit.point.x, p.y, hit.point.z);

    if (target->CompareTag("Floor")) {
        gpsOff();
        walkingOnWater = false;
        spawnEffect(effectTouch1, hit.point);
        moveGuider();
        return;
    }
    // Copies keep the template's name with a suffix; only the leading digit and substrings count.
    const std::string name = target->name;

    if (target->CompareTag("Touch")) {
        cancelLocationMoving();
        TouchExtras* pickup = target->GetComponent<TouchExtras>();
        // Stored before the null check, so a target without the component also clears the pickup
        // left from an earlier tap.
        touchExtras = pickup;
        if (!pickup) return;
        if (pickup->activated) {
            refuse();
            return;
        }
        const int n = pickupExperience(name);
        // A pickup without a known kind gives nothing, so it shows no experience either.
        bool known = true;
        if (contains(name, "Insight")) {
            playSound(12);
            tempString = "Insight";
            tempInt = n;
            insightLevelUp(n);
            pickup->touched(contains(name, "Totem") ? 4 : 1);
        } else if (contains(name, "Medicine")) {
            playSound(11);
            tempString = "Medicine";
            tempInt = n;
            // The bonus goes into the level gain but not into tempInt. With a bonus of 2, "3
            // Medicine" passes 5 on and shows "2 Medicine xp bonus" above "3 Medicine xp".
            medicineLevelUp(medicineXPBonus + n);
            pickup->touched(2);
        } else if (contains(name, "Energy")) {
            tempString = "Spirit";
            tempInt = n;
            // The energy gained is a fixed 5; the digit in the name sets the experience alone.
            spiritEnergyUp(5);
            spiritLevelUp(n);
            pickup->touched(3);
        } else {
            known = false;
        }
        player->transform()->LookAt(lookatRotation);
        pickup->activated = true;
        spawnEffect(effectTouch1, hit.point);
        if (contains(name, "Energy")) {
            floatingText("Restored!", hit.point + Vector3(0, 2, 0));
            playSound(4);
        } else if (contains(name, "Medicine") && medicineXPBonus > 0) {
            floatingText(std::to_string(medicineXPBonus) + " " + tempString + " xp bonus",
                         hit.point + Vector3(0, 2, 0));
        }
        if (known)
            floatingText(std::to_string(tempInt) + " " + tempString + " xp", hit.point + Vector3(0, 1, 0));
        if (spiritWalking) becomeSpirit(0);
        if (Collider* c = hit.collider.get()) c->enabled = false;
        return;
    }

    if (target->CompareTag("Enemy")) {
        cancelLocationMoving();
        EnemyMapAI* enemy = target->GetComponent<EnemyMapAI>();
        enemyMapAI = enemy;
        // The full herd is tested before the animal's lives, so it gives message 3 even for an
        // animal with none left. enemyMapAI is already set here, and BuildingSeeThrough reads it,
        // so a refused animal can be kept in view too.
        if (herdSize >= staticV::herdMax) {
            setMessageStatus(3);
            refuse();
            return;
        }
        if (!enemy || enemy->animalLives <= 0) {
            refuse();
            return;
        }
        playSound(Random::Range(16, 18));
        spawnEffect(effectTouchCombat, hit.point);
        playerAttacking();
        return;
    }

    const bool waterWalker = animalStats && animalStats->walkOnWater;
    // Every walk says whether it ends on water, so a spirit walk back to land ends the water walk.
    auto stepSound = [&] {
        walkingOnWater = waterWalker && name == "Water Waters";
        playSound(Random::Range(5, 7));
    };

    // Water needs the exact name and an animal that walks on water. For other animals "Water
    // Waters" matches no branch and ends in the final refusal. Walking here costs no spirit energy
    // and ends a spirit walk.
    if (contains(name, "Road") || (waterWalker && name == "Water Waters")) {
        gpsOff();
        if (spiritWalking) becomeSpirit(0);
        spawnEffect(effectTouch1, hit.point);
        moveGuider();
        stepSound();
        return;
    }
    if (contains(name, "map") || contains(name, "landuse")) {
        // Checked before anything moves, so a refused tap leaves the walk target and the current
        // look as they were. Each accepted tap costs one energy, while the change into a spirit
        // happens just on the first.
        if (staticV::spiritEnergy <= 0) {
            setMessageStatus(1);
            refuse();
            return;
        }
        gpsOff();
        spawnEffect(effectTouch3, hit.point);
        moveGuider();
        spiritEnergyUp(-1);
        if (!spiritWalking) becomeSpirit(1);
        stepSound();
        return;
    }
    refuse();
}

// Status 2 removes the den and puts its building back up; other values also place a new den where
// the player stands. The old building must be raised first, because flattenNearestBuilding
// overwrites the reference to it.
void Brain::spawnDen(int status) {
    if (GameObject* den = currentDen.get()) Destroy(den);
    // The building flattened for the last den stands again, also when the next den goes elsewhere.
    setCurrentBuildingHeight(1);
    if (status == 2) return;
    Transform* at = playerController ? playerController->transform()
                                     : (playerObject ? playerObject->transform() : nullptr);
    if (!at) return;
    const Vector3 c = at->position();
    flattenNearestBuilding(c);
    if (Den) currentDen = Instantiate(Den, Vector3(c.x, 0, c.z), at->rotation());
}

void Brain::flattenNearestBuilding(const Vector3& c) {
    // The merged objects of a tile all stand at its origin, so their footprints tell which is nearest.
    GameObject* nearest = nullptr;
    int nearestIndex = -1;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Buildings")) {
        Transform* t = b->transform();
        auto* footprints = b->GetComponent<Kartovel::Models::BuildingFootprints>();
        int index = -1;
        float d;
        if (footprints && !footprints->Buildings.empty()) {
            Vector3 closest;
            // The search runs in the object's local space. The closest point is then taken back to
            // world space, so that distances from objects with different positions or scales can
            // be compared.
            index = footprints->Nearest(t->InverseTransformPoint(c), nullptr, &closest);
            if (index < 0) continue;
            d = (t->TransformPoint(closest) - c).sqrMagnitude();
        } else {
            // Without footprints the object counts as a single building measured from its origin.
            // The index stays -1, which makes setCurrentBuildingHeight scale the whole object.
            d = (t->position() - c).sqrMagnitude();
        }
        if (d < best) {
            best = d;
            nearest = b;
            nearestIndex = index;
        }
    }
    if (nearest) {
        currentBuilding = nearest;
        currentBuildingIndex = nearestIndex;
    }
    setCurrentBuildingHeight(0.01f);
}

// A scale of 1 is full height and 0.01 is one percent of it. With an index of 0 or more, one
// building inside the merged object changes and its neighbours keep their height; otherwise the
// object's own y scale is set.
void Brain::setCurrentBuildingHeight(float scale) {
    GameObject* b = currentBuilding.get();
    if (!b) return;
    auto* footprints = b->GetComponent<Kartovel::Models::BuildingFootprints>();
    if (currentBuildingIndex >= 0 && footprints)
        footprints->SetHeightScale(currentBuildingIndex, scale);
    else
        b->transform()->localScale.y = scale;
}
