#pragma once
// A press or release of the primary pointer (the left mouse button or the first finger), in order,
// as the GUI pass takes them. Position in input space (y up).
#include "engine/math/Vector.h"

struct PointerEvent {
    enum class Type { Down, Up, Cancel };
    Type type = Type::Down;
    Vector2 position;
};
