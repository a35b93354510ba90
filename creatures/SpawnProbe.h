#pragma once
// The spawners' probe: a random spot over their area, and the ground straight under it that decides
// what may stand there.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

class Transform;

class SpawnProbe {
  public:
    // A spot up to `area` from the spawner's x and z at `height`, and a whole-degree heading.
    static void Pick(const Transform* spawner, int area, int height, Vector3& position, Quaternion& rotation);
    // What lies within 50 below `from` (along the spawner's down), or over it up to kOverRoofs, where
    // only the roofs of tall buildings stand: false when nothing; `ground` is the name of what was
    // hit, empty when it has no object.
    static bool Ground(const Transform* spawner, Vector3 from, RaycastHit& hit, std::string& ground);
    static constexpr float kReach = 50;
    static constexpr float kOverRoofs = 1000;
    // Whether the map tile the spawner stands on has been built, so that its probes can find its
    // ground; true for a spawner on no tile. A tile whose data come late (or after a retry) keeps its
    // spawner waiting.
    static bool TileReady(const Transform* spawner);
};
