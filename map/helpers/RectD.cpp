/*
 * Tests a point against a rectangle one axis at a time, so width and height may differ in sign.
 */
#include "map/helpers/RectD.h"

namespace Kartovel::Helpers::VectorD {
namespace {
bool withinAxis(double min, double size, double p) {
    if (size >= 0) return min <= p && p < min + size;
    // With min 10 and size -4 this accepts 6 < p <= 10.
    return min + size < p && p <= min;
}
}  // namespace

bool RectD::Contains(Vector2d point) const {
    return withinAxis(Min.x, Size.x, point.x) && withinAxis(Min.y, Size.y, point.y);
}
}  // namespace Kartovel::Helpers::VectorD
