/*
 * Checks that a new MeshData has empty vertex, index and UV lists, and that filling one list
 * leaves the others alone.
 */
#include <gtest/gtest.h>

#include "map/helpers/MeshData.h"

using Kartovel::Helpers::MeshData;

TEST(MeshData, StartsWithThreeEmptyIndependentLists) {
    MeshData a;
    EXPECT_TRUE(a.Vertices.empty());
    EXPECT_TRUE(a.Indices.empty());
    EXPECT_TRUE(a.UV.empty());
    a.Vertices.emplace_back(1.0f, 0.0f, 2.0f);
    MeshData b;
    EXPECT_TRUE(b.Vertices.empty());
    EXPECT_TRUE(a.UV.empty());
    a.UV = {Vector2(1, 2)};
    EXPECT_EQ(a.Vertices.size(), 1u);
}
