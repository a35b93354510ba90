#pragma once
// Constrained 2D triangulation of a polygon: an outer ring, optionally with holes.
//
// Points are numbered in input order: the ring first, then each hole in turn. Every returned index names
// an input point; no points are added. A point repeated anywhere in the input is merged onto its first
// index.
//
// Winding: each triple (a, b, c) runs counter-clockwise in the input plane (x to the right, y up), i.e.
// counter-clockwise seen from above when x is east and y is north. Mapped to the ground as (x, 0, y), a
// face points up when it runs clockwise seen from above, so a caller building an upward-facing ground
// mesh appends (b, a, c).
//
// Only the inside of the polygon is filled: nothing outside a concave ring or inside a hole. The ring's
// orientation does not matter and it need not repeat its first point at the end. A ring that touches
// itself at a point so as to enclose a hole is accepted. Degenerate input (fewer than 3 distinct points,
// collinear or non-finite points, self-crossing rings, holes crossing or touching the ring) gives no
// triangles and one log line; it never throws. Safe to call from any thread.
#include <vector>

class Triangulation {
  public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    // Index triples, flattened: three entries per triangle.
    static std::vector<int> Triangulate(const std::vector<Point>& ring,
                                        const std::vector<std::vector<Point>>& holes = {});
};
