/*
 * Checks Triangulation::Triangulate, which turns a ring and its holes into a flat list of corner
 * indices, three to a triangle. Fixtures with a known area go through checkTriangulated, which
 * tests winding, placement and total area. Degenerate input must give an empty list and one
 * captured log line. The last two tests use GEOS as the reference, first for which rings are valid
 * and then for the exact triangles of simple rings. Random rings come from fixed seeds, and the
 * fixture clears the captured log before each test, so the log checks see only that test's
 * messages.
 */
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Vector.h"
#include "engine/platform/Triangulation.h"
#include "tests/support/LibraryTriangles.h"

namespace {
using P = Triangulation::Point;
using Ring = std::vector<P>;

// Shoelace sum: positive for a counter-clockwise ring, negative for a clockwise one. j starts at
// the last point, so the closing edge counts without a repeated first point. An empty ring skips
// the loop and gives 0.
double signedArea(const Ring& r) {
    double a = 0;
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) a += r[j].x * r[i].y - r[i].x * r[j].y;
    return a / 2;
}

// Takes the ring by value, so the caller's copy keeps its direction and both can be tested side by
// side. Indices change meaning too: the first point becomes the last.
Ring reversed(Ring r) {
    std::reverse(r.begin(), r.end());
    return r;
}

// Even-odd point-in-ring test.
bool insideRing(const Ring& r, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        // An edge counts only if exactly one of its ends lies above y. A ray through a shared
        // corner is therefore not counted twice by mistake, and a horizontal edge is skipped
        // before the division by r[j].y - r[i].y could be by zero.
        if ((r[i].y > y) != (r[j].y > y) && x < (r[j].x - r[i].x) * (y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            in = !in;
    }
    return in;
}

// A ragged counter-clockwise ring around the origin without randomness. The angle grows with each
// step and the radius stays between 70 and 140, so the ring cannot cross itself. The remainder
// term makes neighbouring radii jump, which gives many concave corners.
Ring star(int n, double seedScale = 1.0) {
    Ring r;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        const double radius = 100 + 30 * std::sin(7 * a * seedScale) + 10 * ((i * 7919) % 13) / 13.0;
        r.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return r;
}

// One polygon that must triangulate. The area is net of the holes and positive whichever way the
// ring runs: a 10 x 10 square with a 3 x 3 hole has 91.
struct Fixture {
    const char* name;
    Ring ring;
    std::vector<Ring> holes;
    double area;  // area the triangles must cover
};

// Checks the output invariants for a polygon that triangulates and returns its triangles.
std::vector<int> checkTriangulated(const Fixture& f) {
    SCOPED_TRACE(f.name);
    // Indices count the ring's points first and then each hole's in order, so the same
    // concatenation turns an index back into a point.
    Ring all = f.ring;
    for (const Ring& h : f.holes) all.insert(all.end(), h.begin(), h.end());
    const std::vector<int> idx = Triangulation::Triangulate(f.ring, f.holes);
    EXPECT_FALSE(idx.empty());
    EXPECT_EQ(idx.size() % 3, 0u);
    double area = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(idx[t + k], 0);
            EXPECT_LT(idx[t + k], static_cast<int>(all.size()));
        }
        if (idx[t] < 0 || idx[t + 1] < 0 || idx[t + 2] < 0) continue;
        const P a = all[idx[t]], b = all[idx[t + 1]], c = all[idx[t + 2]];
        // Twice the triangle's signed area. Requiring more than 0 rejects clockwise triangles and
        // also flat ones with no area.
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0) << "triangle " << t / 3 << " is not counter-clockwise";
        area += cross / 2;

        // Laid on the ground as (x, 0, y) with the first two swapped, the face points up.
        const Vector3 ga(float(b.x), 0, float(b.y)), gb(float(a.x), 0, float(a.y)),
            gc(float(c.x), 0, float(c.y));
        // Putting y on the z axis flips the winding, hence the swap. For a (0, 0), b (1, 0), c (0,
        // 1) the edges from b are (-1, 0, 0) and (-1, 0, 1), and their cross product has y = 1.
        EXPECT_GT(Vector3::Cross(gb - ga, gc - ga).y, 0.0f);

        // Nothing outside the ring or inside a hole.
        const double cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
        EXPECT_TRUE(insideRing(f.ring, cx, cy)) << "triangle " << t / 3 << " lies outside the ring";
        for (const Ring& h : f.holes) EXPECT_FALSE(insideRing(h, cx, cy)) << "triangle in a hole";
    }
    // Overlapping triangles would raise the sum and gaps would lower it, which the centroid checks
    // alone would not show. The tolerance scales with the area but never drops below 1e-9.
    EXPECT_NEAR(area, f.area, 1e-9 * std::max(1.0, f.area));
    return idx;
}

// Messages are still captured while muted, which is how the tests can read them. TearDown unmutes
// again so that the setting does not leak into other tests.
class TriangulationTest : public testing::Test {
  protected:
    void SetUp() override {
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void TearDown() override { Debug::SetMuted(false); }
};
}  // namespace

TEST_F(TriangulationTest, FillsSimplePolygonsInsideOnly) {
    const Ring square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Ring l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Touches itself at (2, 4), enclosing a hole (2,4) (3,3) (3,2) (2,2).
    const Ring selfTouching{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {3, 3}, {3, 2}, {2, 2}, {2, 4}, {0, 4}};
    const Ring outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Ring hole{{3, 3}, {3, 6}, {6, 6}, {6, 3}};
    const Ring big = star(2000);
    // Expected areas follow from the shapes: the L is 2 + 1 = 3, the self-touching ring is 16 less
    // its enclosed 1.5, and the far one is a trapezoid 3 wide with sides 2 and 1, so 4.5.
    const Fixture fixtures[] = {
        {"square", square, {}, 1},
        {"square, clockwise", reversed(square), {}, 1},
        {"concave L", l, {}, 3},
        {"concave L, clockwise", reversed(l), {}, 3},
        {"self-touching ring enclosing a hole", selfTouching, {}, 14.5},
        {"square with a hole", outer, {hole}, 91},
        {"square with a hole, both reversed", reversed(outer), {reversed(hole)}, 91},
        {"2,000-point ring", big, {}, std::fabs(signedArea(big))},
        {"far from the origin", {{1e6, 1e6}, {1e6 + 3, 1e6}, {1e6 + 3, 1e6 + 1}, {1e6, 1e6 + 2}}, {}, 4.5},
    };
    for (const Fixture& f : fixtures) checkTriangulated(f);
    EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(TriangulationTest, CollinearRunPointsMayBeUsed) {
    const std::vector<int> idx =
        checkTriangulated({"collinear run", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {}, 2});
    // Five corners give 5 - 2 = 3 triangles. Dropping (1, 0) would cover the same area with two,
    // so only the count shows the difference.
    EXPECT_EQ(idx.size(), 9u);  // every input point is a corner
}

TEST_F(TriangulationTest, RepeatedPointsMergeOntoTheirFirstIndex) {
    // Index 2 repeats index 1; index 5 closes the ring on index 0.
    const Ring ring{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::vector<int> idx = checkTriangulated({"repeated points", ring, {}, 1});
    const std::set<int> used(idx.begin(), idx.end());
    EXPECT_EQ(used, (std::set<int>{0, 1, 3, 4}));

    // Negative zero names the same point as zero.
    const std::vector<int> signedZero =
        Triangulation::Triangulate({{0, 0}, {1, 0}, {1, 1}, {-0.0, 1}, {0, -0.0}});
    // The last point equals the first although its bits differ. Four corners remain, so two
    // triangles, and index 4 must not appear.
    EXPECT_EQ(signedZero.size(), 6u);
    for (int i : signedZero) EXPECT_LT(i, 4);
}

TEST_F(TriangulationTest, DegenerateRingsGiveNoTrianglesAndOneLogLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        Ring ring;
        std::vector<Ring> holes;
        const char* reason;
    } cases[] = {
        {"empty", {}, {}, "fewer than 3 distinct points"},
        {"two points", {{0, 0}, {1, 0}}, {}, "fewer than 3 distinct points"},
        {"three points, two the same", {{0, 0}, {1, 1}, {0, 0}}, {}, "fewer than 3 distinct points"},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, {}, ""},
        {"collinear there and back", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}, {}, ""},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}, {}, "not finite"},
        {"infinite", {{0, 0}, {inf, 0}, {1, 1}}, {}, "not finite"},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {}, ""},
        // The library alone would cover this one with overlapping triangles.
        {"self-crossing", {{4, 0}, {1, 0}, {4, 4}, {3, 1}, {3, 2}, {4, 3}}, {}, ""},
        // Two lobes meeting at (1, 1): the inside falls apart.
        {"figure eight", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, {}, ""},
        {"hole touching the ring", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{0, 5}, {3, 6}, {3, 4}}}, ""},
        {"hole crossing the ring", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{-1, 5}, {3, 6}, {3, 4}}}, ""},
        {"hole outside the ring", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{20, 5}, {23, 6}, {23, 4}}}, ""},
        {"degenerate hole", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {3, 3}}}, "hole 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Debug::ClearCaptured();
        // Starts non-empty, so the check below passes only if the call really returned an empty
        // list.
        std::vector<int> idx{-1};
        EXPECT_NO_THROW(idx = Triangulation::Triangulate(c.ring, c.holes));
        EXPECT_TRUE(idx.empty());
        // ASSERT, because the lines below read element 0. The log is cleared for each case, so the
        // count covers this call alone.
        ASSERT_EQ(Debug::Captured().size(), 1u);
        EXPECT_NE(Debug::Captured()[0].find("gives no triangles"), std::string::npos) << Debug::Captured()[0];
        EXPECT_NE(Debug::Captured()[0].find(c.reason), std::string::npos) << Debug::Captured()[0];
    }
}

TEST_F(TriangulationTest, ThreadsTriangulateIndependently) {
    const Ring big = star(500);
    const std::vector<int> expected = Triangulation::Triangulate(big);
    ASSERT_FALSE(expected.empty());
    // Sized before the threads start, so the references they hold stay valid. Each thread writes
    // its own element, and the results are read only after the joins.
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results) {
        threads.emplace_back([&r, &big] {
            for (int i = 0; i < 5; ++i) {
                r = Triangulation::Triangulate(big);
                // A failing ring in between must not disturb the next call on this thread.
                Triangulation::Triangulate({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
            }
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& r : results) EXPECT_EQ(r, expected);
}

// Rings that skip the library's validity test must be those it finds valid: random rings on a coarse
// grid (repeated, collinear, touching and crossing corners come often) and fine ones of tile size.
TEST_F(TriangulationTest, GivesTrianglesExactlyForTheRingsTheLibraryFindsValid) {
    GEOSContextHandle_t h = GEOS_init_r();
    ASSERT_NE(h, nullptr);
    auto libraryValid = [&](const Ring& ring) {
        // The library wants a closed ring, so there is one more point than in the ring and the
        // index wraps back to the first.
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size() + 1), 2);
        for (std::size_t i = 0; i <= ring.size(); ++i) {
            const P& p = ring[i % ring.size()];
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.x, p.y);
        }
        GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        const char valid =
            GEOSisValidDetail_r(h, polygon, GEOSVALID_ALLOW_SELFTOUCHING_RING_FORMING_HOLE, nullptr, nullptr);
        // The polygon owns the linear ring, which owns the coordinate sequence, so this one call
        // frees all three.
        GEOSGeom_destroy_r(h, polygon);
        // The call returns 2 on an exception, so comparing with 1 counts that as not valid.
        return valid == 1;
    };
    std::mt19937 random(21);
    int valid = 0, invalid = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool coarse = round % 2 == 0;
        std::uniform_int_distribution<int> corners(3, coarse ? 8 : 24);
        std::uniform_int_distribution<int> grid(0, 4);
        std::uniform_real_distribution<double> metres(-300.0, 300.0);
        Ring ring(static_cast<std::size_t>(corners(random)));
        for (P& p : ring) p = coarse ? P{double(grid(random)), double(grid(random))} : P{metres(random), metres(random)};
        // Half of the fine rings as stars around their centre, which are mostly simple.
        if (!coarse && round % 4 == 1) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const double a = 2 * 3.141592653589793 * double(i) / double(ring.size());
                // Reuses the random x as a radius from 50 to 150, while the angles are evenly
                // spaced.
                const double r = 50 + std::fabs(ring[i].x) / 3;
                ring[i] = {r * std::cos(a), r * std::sin(a)};
            }
        }
        std::set<std::pair<double, double>> distinct;
        for (const P& p : ring) distinct.insert({p.x, p.y});
        // Triangulate refuses fewer than 3 distinct points itself, so the expectation does the
        // same before asking the library.
        const bool expected = distinct.size() >= 3 && libraryValid(ring);
        (expected ? valid : invalid) += 1;
        EXPECT_EQ(!Triangulation::Triangulate(ring).empty(), expected) << "round " << round;
    }
    GEOS_finish_r(h);
    // Agreement means little if nearly all rings fall on one side, so both outcomes must occur
    // often.
    EXPECT_GT(valid, 500);
    EXPECT_GT(invalid, 500);
}

// Simple rings in general position have one constrained Delaunay triangulation: the same triangles
// as the library's, whichever way they are found. Ragged stars of many sizes, either way round, some
// with corners where the ring goes straight on.
TEST_F(TriangulationTest, SimpleRingsGetTheLibrarysConstrainedDelaunayTriangles) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    for (int round = 0; round < 400; ++round) {
        const int n = 3 + round % 120;
        Ring ring;
        for (int i = 0; i < n; ++i) {
            // The jitter stays below 0.8 of a step, so neighbouring angles keep at least 0.2 of a
            // step between them and the corners stay in order around the centre.
            const double a = 2 * 3.141592653589793 * (i + 0.8 * jitter(random)) / n;
            const double r = 20 + 80 * jitter(random);
            ring.push_back({1000 + r * std::cos(a), -500 + r * std::sin(a)});
        }
        // Every third ring with corners half way along some edges, where it goes straight on.
        if (round % 3 == 2) {
            Ring withMidpoints;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                withMidpoints.push_back(ring[i]);
                const P& b = ring[(i + 1) % ring.size()];
                if (i % 4 == 0) withMidpoints.push_back({(ring[i].x + b.x) / 2, (ring[i].y + b.y) / 2});
            }
            ring = withMidpoints;
        }
        // Odd rounds run clockwise. Together with the midpoints of every third round, all four
        // combinations occur within six rounds.
        if (round % 2) ring = reversed(ring);
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<int> idx = Triangulation::Triangulate(ring);
        // A simple ring of n corners splits into n - 2 triangles. In round 2, 5 corners gain
        // midpoints after corners 0 and 4, so 7 corners give 5 triangles and 15 indices.
        ASSERT_EQ(idx.size(), 3u * (ring.size() - 2));
        EXPECT_EQ(librarytriangles::asSet(ring, idx), librarytriangles::of(ring));
    }
    EXPECT_TRUE(Debug::Captured().empty());
}
