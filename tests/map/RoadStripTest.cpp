// Road strip geometry: vertex pairs, offsets at ends, bends and doubled points, UVs, triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "map/factories/LineStrip.h"
#include "map/factories/RoadFactory.h"
#include "map/helpers/MeshData.h"

namespace {

using Kartovel::Helpers::MeshData;
using Kartovel::Models::Factories::LineStrip;
using Kartovel::Models::Factories::RoadFactory;

constexpr float kDiag = 0.70710678f;

struct StripCase {
    std::string name;
    std::vector<Vector3> points;
    float width;
    std::vector<Vector3> vertices;  // expected, in order
    std::vector<Vector2> uv;        // expected; empty: not checked
    size_t indices;
};

class RoadStripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(RoadStripTest, BuildsThePairsAndQuads) {
    const StripCase& c = GetParam();
    Kartovel::Models::Settings::RoadSettings style;
    style.Width = c.width;
    MeshData data;
    RoadFactory factory;
    factory.CreateMesh(c.points, style, data);

    ASSERT_EQ(data.Vertices.size(), c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i) {
        EXPECT_NEAR(data.Vertices[i].x, c.vertices[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(data.Vertices[i].y, c.vertices[i].y, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(data.Vertices[i].z, c.vertices[i].z, 1e-4f) << "vertex " << i;
    }
    EXPECT_EQ(data.UV.size(), data.Vertices.size());
    for (size_t i = 0; i < c.uv.size(); ++i) {
        EXPECT_NEAR(data.UV[i].x, c.uv[i].x, 1e-4f) << "uv " << i;
        EXPECT_NEAR(data.UV[i].y, c.uv[i].y, 1e-4f) << "uv " << i;
    }
    EXPECT_EQ(data.Indices.size(), c.indices);
    for (int idx : data.Indices) EXPECT_LT(static_cast<size_t>(idx), data.Vertices.size());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoadStripTest,
    ::testing::Values(
        // Left edge at +z, right edge at -z; v runs the length.
        StripCase{"straight",
                  {{0, 0, 0}, {10, 0, 0}},
                  2,
                  {{0, 0, 2}, {0, 0, -2}, {10, 0, 2}, {10, 0, -2}},
                  {{0, 0}, {1, 0}, {0, 10}, {1, 10}},
                  6},
        // The corner pair lies W from the corner along the bisector: the legs narrow by cos 45.
        StripCase{"right_angle_bend",
                  {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
                  2,
                  {{0, 0, 2},
                   {0, 0, -2},
                   {10 - 2 * kDiag, 0, 2 * kDiag},
                   {10 + 2 * kDiag, 0, -2 * kDiag},
                   {8, 0, 10},
                   {12, 0, 10}},
                  {{0, 0}, {1, 0}, {0, 10}, {1, 10}, {0, 20}, {1, 20}},
                  12},
        // A, B, A: the offset at B is zero, both vertices of its pair lie on B.
        StripCase{"turns_straight_back",
                  {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
                  2,
                  {{0, 0, 2}, {0, 0, -2}, {10, 0, 0}, {10, 0, 0}, {0, 0, -2}, {0, 0, 2}},
                  {{0, 0}, {1, 0}, {0, 10}, {1, 10}, {0, 20}, {1, 20}},
                  12},
        // A point whose two neighbours lie in the same direction from it: offset across the chord
        // from the previous point to the next one.
        StripCase{"doubles_back_short",
                  {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
                  1,
                  {{0, 0, 1}, {0, 0, -1}, {10, 0, 1}, {10, 0, -1}, {5, 0, -1}, {5, 0, 1}},
                  {{0, 0}, {1, 0}, {0, 10}, {1, 10}, {0, 15}, {1, 15}},
                  12},
        // Two equal points in the middle: incoming then outgoing perpendicular, full width kept.
        StripCase{
            "duplicate_in_the_middle",
            {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}},
            2,
            {{0, 0, 2}, {0, 0, -2}, {10, 0, 2}, {10, 0, -2}, {8, 0, 0}, {12, 0, 0}, {8, 0, 10}, {12, 0, 10}},
            {{0, 0}, {1, 0}, {0, 10}, {1, 10}, {0, 10}, {1, 10}, {0, 20}, {1, 20}},
            18},
        // Three equal points: the middle pair collapses onto the point.
        StripCase{"three_equal",
                  {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}},
                  2,
                  {{0, 0, 2},
                   {0, 0, -2},
                   {10, 0, 2},
                   {10, 0, -2},
                   {10, 0, 0},
                   {10, 0, 0},
                   {8, 0, 0},
                   {12, 0, 0},
                   {8, 0, 10},
                   {12, 0, 10}},
                  {},
                  24},
        // Equal first points: the start pair collapses.
        StripCase{"equal_start",
                  {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}},
                  2,
                  {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, -2}, {10, 0, 2}, {10, 0, -2}},
                  {},
                  12},
        StripCase{"one_point", {{3, 0, 4}}, 2, {}, {}, 0}, StripCase{"no_point", {}, 2, {}, {}, 0}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return info.param.name; });

TEST(RoadStripFaces, OrdinaryStripsFaceUpAndNeverJoin) {
    MeshData data;
    LineStrip::Append({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 15}}, 2, data, true);
    LineStrip::Append({{50, 0, 0}, {40, 0, -30}}, 1, data, true);
    ASSERT_EQ(data.Vertices.size(), 12u);
    ASSERT_EQ(data.Indices.size(), 4u * 6u);
    for (size_t t = 0; t < data.Indices.size(); t += 3) {
        const Vector3 a = data.Vertices[data.Indices[t]], b = data.Vertices[data.Indices[t + 1]],
                      c = data.Vertices[data.Indices[t + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "triangle " << t / 3;
        // No quad spans the two strips.
        const bool first = data.Indices[t] < 8;
        EXPECT_EQ(data.Indices[t + 1] < 8, first);
        EXPECT_EQ(data.Indices[t + 2] < 8, first);
    }
    // Boundary strips carry no UVs.
    MeshData plain;
    LineStrip::Append({{0, 0, 0}, {1, 0, 0}}, 1, plain, false);
    EXPECT_EQ(plain.Vertices.size(), 4u);
    EXPECT_TRUE(plain.UV.empty());
}

TEST(RoadStripFaces, RoadWidthIsTheKindNumberPlusOne) {
    EXPECT_EQ(RoadFactory::RoadWidth(Kartovel::Models::Enums::RoadType::Unknown), 1.0f);
    EXPECT_EQ(RoadFactory::RoadWidth(Kartovel::Models::Enums::RoadType::Rail), 11.0f);
}

}  // namespace
