#pragma once
// Measures a swipe of the first touch: where it began, and, when it ends, in which direction it went
// along each axis that it crossed by more than that axis's minimum. Nothing acts on it.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class SwipeDetector : public Behaviour {
  public:
    float minSwipeDistY = 0;  // set in the scene
    float minSwipeDistX = 0;
    Vector2 startPos;
    // The last swipe's direction along x and y: 1, -1, or 0 for an axis not crossed far enough.
    int swipeX = 0, swipeY = 0;

    void Update() override;
};
