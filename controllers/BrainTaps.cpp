// Taps on the map and the den.
//
// Not built yet: taps on pickups ("Touch") and animals ("Enemy") do nothing; walking taps on roads,
// walkable water, plain ground and landuse, and on scene ground tagged "Floor", are handled.
#include <limits>

#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "services/staticV.h"

namespace {

GameObject* spawnEffect(const Prefab& effect, Vector3 at) {
    if (!effect) return nullptr;
    GameObject* o = Instantiate(effect);
    if (o) o->transform()->setPosition(at);
    return o;
}

}  // namespace

void Brain::objectTouched() {
    Camera* cam = mainCamera ? mainCamera->GetComponent<Camera>() : nullptr;
    GameObject* player = playerObject.get();
    if (!cam || !player) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(lastTouch), hit)) return;
    GameObject* target = hit.gameObject();
    if (!target) return;

    auto refuse = [&] {
        spawnEffect(effectTouch2, hit.point);
        playSound(8);
    };
    auto walkTo = [&](const Prefab& effect) {
        gpsOff();
        spawnEffect(effect, hit.point);
        if (GameObject* guider = playerGuider.get()) {
            Vector3 g = guider->transform()->position();
            guider->transform()->setPosition(Vector3(hit.point.x, g.y, hit.point.z));
        }
    };
    const std::string& name = target->name;
    const bool waterWalker = animalStats && animalStats->walkOnWater;
    auto stepSound = [&] {
        if (name.find("Road") != std::string::npos)
            walkingOnWater = false;
        else if (waterWalker && name == "Water Waters")
            walkingOnWater = true;
        playSound(Random::Range(5, 7));
    };

    const Vector3 p = player->transform()->position();
    if (Vector3::Distance(hit.point, p) > touchRange) {
        refuse();
        return;
    }
    lookatRotation = Vector3(hit.point.x, p.y, hit.point.z);

    if (target->CompareTag("Floor")) {
        walkTo(effectTouch1);
        return;
    }
    if (target->CompareTag("Touch") || target->CompareTag("Enemy")) return;

    if (name.find("Road") != std::string::npos || (waterWalker && name == "Water Waters")) {
        walkTo(effectTouch1);
        if (spiritWalking) becomeSpirit(0);
        stepSound();
        return;
    }
    if (name.find("map") != std::string::npos || name.find("landuse") != std::string::npos) {
        if (staticV::spiritEnergy <= 0) {
            setMessageStatus(1);
            refuse();
            return;
        }
        walkTo(effectTouch3);
        spiritEnergyUp(-1);
        if (!spiritWalking) becomeSpirit(1);
        stepSound();
        return;
    }
    refuse();
}

void Brain::spawnDen(int status) {
    if (GameObject* den = currentDen.get()) Destroy(den);
    if (status == 2) {
        if (GameObject* b = currentBuilding.get()) b->transform()->localScale.y = 1;
        return;
    }
    Transform* at = playerController ? playerController->transform() : (playerObject ? playerObject->transform() : nullptr);
    if (!at) return;
    const Vector3 c = at->position();
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Buildings")) {
        const float d = (b->transform()->position() - c).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    if (nearest) currentBuilding = nearest;
    if (GameObject* b = currentBuilding.get()) b->transform()->localScale.y = 0.01f;
    if (Den) currentDen = Instantiate(Den, Vector3(c.x, 0, c.z), at->rotation());
}
