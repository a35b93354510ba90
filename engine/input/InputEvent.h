#pragma once
// A raw input event as the window or a test injects it; the input module applies queued events at the
// start of a frame. Positions in input space (pixels, y up).
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

struct InputEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        KeyDown,
        KeyUp,
        Text,
        Gyro,
        Acceleration,
    };
    Type type = Type::MouseMove;
    int id = 0;                   // finger id, or mouse button
    Vector2 position;             // touches and mouse
    Vector2 scroll;               // Scroll
    KeyCode key = KeyCode::None;  // KeyDown / KeyUp
    std::string text;             // Text
    Quaternion attitude;          // Gyro
    Vector3 acceleration;         // Acceleration
};
