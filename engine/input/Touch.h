#pragma once
// One finger on the screen as a frame sees it. Positions are screen pixels with y up from the bottom
// edge (the engine's input space; the GUI's y is Screen::height - y).
#include "engine/math/Vector.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    float deltaTime = 0;    // seconds since the touch last changed (0 in the frame it began)
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // quick taps at about the same place count up
};
