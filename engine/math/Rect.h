#pragma once
// A float rectangle, y down for the GUI. Negative sizes are allowed: Contains treats the rect as the
// span between its two corners.
#include "engine/math/Vector.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return width >= 0 ? x : x + width; }
    float xMax() const { return width >= 0 ? x + width : x; }
    float yMin() const { return height >= 0 ? y : y + height; }
    float yMax() const { return height >= 0 ? y + height : y; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
