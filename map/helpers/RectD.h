#pragma once
// Double-precision rectangle. Sizes may be negative: tile bounds keep Min at the north-west corner with a
// positive width and a negative height.
#include "map/helpers/Vector2d.h"

namespace Kartovel::Helpers::VectorD {
class RectD {
  public:
    Vector2d Min;
    Vector2d Size;

    RectD() = default;
    RectD(Vector2d min, Vector2d size) : Min(min), Size(size) {}

    Vector2d Center() const { return Min + Size * 0.5; }
    // Moves the rectangle; the size stays.
    void SetCenter(Vector2d value) { Min = value - Size * 0.5; }
    double Width() const { return Size.x; }
    double Height() const { return Size.y; }

    // The edges through Min are inside, the opposite edges outside, whatever the signs of the size.
    bool Contains(Vector2d point) const;
};
}  // namespace Kartovel::Helpers::VectorD
