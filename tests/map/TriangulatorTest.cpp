/*
 * Checks the cutting of ground polygons into triangles at two levels. Two squares and a stuck walk
 * pin the exact index lists, while the other shapes are judged by triangle count, facing and area,
 * so a different but valid cut would still pass. Rings are given in both orientations because the
 * triangles must face up either way. The later tests call the ear test and the point-in-triangle
 * test directly, then check when the point list is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "map/helpers/Triangulator.h"

using Kartovel::Helpers::Triangulator;

namespace {
// Points in the ground plane, given as (x, z).
std::vector<Vector3> ground(std::initializer_list<std::pair<float, float>> xz) {
    std::vector<Vector3> pts;
    for (auto [x, z] : xz) pts.emplace_back(x, 0.0f, z);
    return pts;
}

// Positive when a-b-c runs counter-clockwise seen from above (x to the right, z up).
float turn(const Vector3& a, const Vector3& b, const Vector3& c) {
    // This is twice the signed area of the triangle, which checkFacesUp halves.
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Checks that every triangle faces up (clockwise seen from above) and returns the covered area.
float checkFacesUp(const std::vector<Vector3>& pts, const std::vector<int>& idx) {
    EXPECT_EQ(idx.size() % 3, 0u);
    float area = 0;
    // The size check above does not stop the function, so the t + 2 bound keeps an incomplete last
    // triangle from being read past the end.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const float c = turn(pts[idx[t]], pts[idx[t + 1]], pts[idx[t + 2]]);
        EXPECT_LT(c, 0.0f) << "triangle " << t / 3;
        // Overlapping triangles add to the sum and gaps lower it, so callers compare it with the
        // polygon's true area. For (0, 1), (1, 1), (1, 0) the turn is -1, which adds 0.5.
        area += -c / 2;
    }
    return area;
}
}  // namespace

TEST(Triangulator, CounterClockwiseSquareGivesTwoTrianglesFacingUp) {
    const auto square = ground({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Triangulator tri(square);
    EXPECT_FLOAT_EQ(tri.Area(), 1.0f);
    const std::vector<int> idx = tri.Triangulate();
    // Read backwards this is 3, 0, 1 and then 1, 2, 3: the ear at corner 0, followed by the
    // triangle that is left.
    EXPECT_EQ(idx, (std::vector<int>{3, 2, 1, 1, 0, 3}));
    EXPECT_FLOAT_EQ(checkFacesUp(square, idx), 1.0f);
}

TEST(Triangulator, ClockwiseSquareWalksItsIndicesBackwards) {
    const auto square = ground({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    Triangulator tri(square);
    EXPECT_FLOAT_EQ(tri.Area(), -1.0f);
    const std::vector<int> idx = tri.Triangulate();
    // The same cuts as above over the walk 3, 2, 1, 0.
    EXPECT_EQ(idx, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_FLOAT_EQ(checkFacesUp(square, idx), 1.0f);
}

TEST(Triangulator, ConcavePolygonsAreCutIntoEarsInEitherOrientation) {
    // An L of area 2 + 1 = 3 whose inner corner (1, 1) is reflex and can't be an ear. Six corners
    // give four triangles, hence 12 indices.
    const std::vector<Vector3> l = ground({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    std::vector<Vector3> reversed = l;
    std::reverse(reversed.begin(), reversed.end());
    for (const std::vector<Vector3>& pts : {l, reversed}) {
        const std::vector<int> idx = Triangulator(pts).Triangulate();
        EXPECT_EQ(idx.size(), 12u);
        EXPECT_FLOAT_EQ(checkFacesUp(pts, idx), 3.0f);
    }
}

TEST(Triangulator, TooFewPointsGiveNothing) {
    EXPECT_TRUE(Triangulator(ground({})).Triangulate().empty());
    EXPECT_TRUE(Triangulator(ground({{0, 0}, {1, 0}})).Triangulate().empty());
    // A null list counts as a list without points.
    EXPECT_TRUE(Triangulator(std::shared_ptr<std::vector<Vector3>>()).Triangulate().empty());
}

TEST(Triangulator, CollinearPointsGiveNothing) {
    // Three points are enough for a triangle, but this one has no area and so is no ear.
    EXPECT_TRUE(Triangulator(ground({{0, 0}, {1, 0}, {2, 0}})).Triangulate().empty());
}

TEST(Triangulator, StuckWalkReturnsTheEarsFoundSoFarFacingUp) {
    // After the first cut the rest is three points on a line, which has no ear.
    const auto pts = ground({{0, 0}, {0, 1}, {1, 0}, {0, 2}});
    // Corner 2 at (1, 0) is cut off first. Corners 0, 1 and 3 all have x = 0, so the walk has to
    // give up instead of looping for ever, and it keeps the triangle it has.
    const std::vector<int> idx = Triangulator(pts).Triangulate();
    ASSERT_EQ(idx, (std::vector<int>{3, 2, 1}));
    EXPECT_FLOAT_EQ(checkFacesUp(pts, idx), 0.5f);
}

TEST(Triangulator, RepeatedCornersCountOnce) {
    // Rounding close corners to single precision repeats them; each such ring is the unit square.
    const struct {
        const char* what;
        std::vector<Vector3> pts;
    } cases[] = {
        {"first corner twice", ground({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}})},
        {"middle corner twice", ground({{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}})},
        {"a run of three", ground({{0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}})},
        {"last equals first", ground({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})},
        {"two repeats, y apart", {{0, 0, 0}, {1, 0, 0}, {1, 5, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reversing also moves the repeat to another place in the walk, such as from the front to
        // the end.
        std::vector<Vector3> reversed = c.pts;
        std::reverse(reversed.begin(), reversed.end());
        for (const std::vector<Vector3>& pts : {c.pts, reversed}) {
            const std::vector<int> idx = Triangulator(pts).Triangulate();
            ASSERT_EQ(idx.size(), 6u);
            // Indices refer to the list as given, repeats included, because the caller looks them
            // up in its own points.
            for (int i : idx) EXPECT_TRUE(i >= 0 && i < static_cast<int>(pts.size()));
            EXPECT_FLOAT_EQ(checkFacesUp(pts, idx), 1.0f);
        }
    }
    // Fewer than three distinct corners leave nothing to cover.
    EXPECT_TRUE(Triangulator(ground({{0, 0}, {1, 0}, {1, 0}, {0, 0}})).Triangulate().empty());
    EXPECT_TRUE(Triangulator(ground({{2, 2}, {2, 2}, {2, 2}})).Triangulate().empty());
}

TEST(Triangulator, PointOnAnEdgeOfTheCandidateBlocksTheEar) {
    // (1, 1) lies exactly on the edge from (2, 0) to (0, 2), as its x and z add up to 2.
    const auto pts = ground({{0, 0}, {2, 0}, {0, 2}, {1, 1}});
    Triangulator tri(pts);
    // The first three arguments are places in the index list and the fourth is how many of its
    // entries still belong to the polygon. With 4 the point at place 3 is tested; with 3 it is
    // not.
    EXPECT_FALSE(tri.Snip(0, 1, 2, 4, {0, 1, 2, 3}));
    EXPECT_TRUE(tri.Snip(0, 1, 2, 3, {0, 1, 2, 3}));   // the blocking point is not part of the polygon
    EXPECT_FALSE(tri.Snip(2, 1, 0, 3, {0, 1, 2, 3}));  // reflex
    EXPECT_FALSE(tri.Snip(0, 1, 5, 3, {0, 1, 2, 3}));  // outside the polygon
}

TEST(Triangulator, InsideTriangleCountsEdgesAndCorners) {
    // The triangle covers x >= 0, z >= 0 and x + z <= 2, so each point can be checked by hand: (1,
    // 1) adds up to 2 and is on the edge, (1.5, 1.5) adds up to 3 and is outside.
    const Vector3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, Vector3(0.5f, 0, 0.5f)));
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, Vector3(1, 0, 1)));
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, b));
    EXPECT_FALSE(Triangulator::InsideTriangle(a, b, c, Vector3(1.5f, 0, 1.5f)));
    EXPECT_FALSE(Triangulator::InsideTriangle(a, b, c, Vector3(-0.1f, 0, 1)));
    // y plays no part.
    EXPECT_TRUE(Triangulator::InsideTriangle(a, b, c, Vector3(0.5f, 100, 0.5f)));
}

TEST(Triangulator, SharedListShowsLaterChangesAndCopiedOneDoesNot) {
    auto shared = std::make_shared<std::vector<Vector3>>(ground({{0, 0}, {1, 0}}));
    std::vector<Vector3> own = *shared;
    Triangulator sharing(shared);
    Triangulator copying(own);
    // Both lists grow from two points to three after the constructors ran. Three indices from the
    // shared one show that the points are read in Triangulate, not at construction.
    shared->emplace_back(1.0f, 0.0f, 1.0f);
    own.emplace_back(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(sharing.Triangulate().size(), 3u);
    EXPECT_TRUE(copying.Triangulate().empty());
}
