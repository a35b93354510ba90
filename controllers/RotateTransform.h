#pragma once
// Spins its object by fixed angles every frame: the angles reached grow by XAmount, YAmount and
// ZAmount degrees a frame (kept within 0..360, so a long spin loses no precision) and become its local
// rotation.
#include "engine/core/Component.h"

class RotateTransform : public Behaviour {
  public:
    float XAmount = 0, YAmount = 5, ZAmount = 0;
    float tempXAmount = 0, tempYAmount = 0, tempZAmount = 0;
    float time = 1;  // nothing uses it

    void Update() override;
};
