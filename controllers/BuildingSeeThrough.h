#pragma once
// On the map camera of the map and tutorial scenes: a building standing between the camera and what
// the player must see (the alpha and, while the map controller has one, the animal it fights) is drawn
// see-through, checked every frame once the camera has moved. Lines of sight run from the camera to
// points a little above the target's feet and at its head height, straight and a little to either
// side. The merged building objects are found by their tag "Buildings", again every half second.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PoseWatch.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"

class Brain;
class GameObject;
namespace Kartovel::Models {
class BuildingFootprints;
}

class BuildingSeeThrough : public Behaviour {
  public:
    // Kept in view at all times (the avatar).
    std::vector<ObjectRef<GameObject>> targets;
    // Its opponent is kept in view too while it has one near the avatar (none in the tutorial).
    ObjectRef<Brain> brain;
    // Heights above a target's feet and the half-width across the view that must show, world units.
    float lowHeight = 0.3f;
    float highHeight = 1.6f;
    float halfWidth = 0.6f;
    // An opponent farther than this from the first target is not looked for.
    float opponentRange = 30;

    void LateUpdate() override;

  private:
    void findBuildings();

    struct Found {
        ObjectRef<Kartovel::Models::BuildingFootprints> footprints;
        // A world box around all its buildings, kept while the object's poses and mesh stay, so that
        // objects far from the lines of sight are passed over without a look at their buildings.
        Bounds world;
        PoseWatch pose;
        uint64_t meshVersion = 0;
        bool known = false;
    };
    const Bounds* worldBox(Found& found);

    std::vector<Found> buildings_;
    float foundAt_ = -1;
};
