#pragma once
// The radar around the avatar, the "Insight" object: a particle effect whose start size the insight
// level sets, and, since the renderer draws no particles, a flat ring on the ground that shows the
// reach that goes with that size (6 at the first size, 0.9; 13 at level 50's, 2.0).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MeshFilter;
class ParticleSystem;

class InsightRing : public Behaviour {
  public:
    // The reach drawn for a start size of the effect.
    static float Radius(float startSize);
    // The "Insight" object under `avatar`, with its effect and its ring.
    static GameObject* Create(Transform* avatar);

    void Update() override;

  private:
    float drawn_ = -1;  // the radius the ring mesh was built for
};
