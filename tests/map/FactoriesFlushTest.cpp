// The per-kind buffers of merged layers: the flush after a unit that leaves more than 64000 vertices,
// the final emit in first-met order, and the mesh limit that no emitted buffer may pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "tests/map/FactoriesTestSupport.h"

namespace facttest {
namespace {

using Kartovel::Helpers::MeshData;
using Kartovel::Models::Enums::RoadType;
using Kartovel::Models::Factories::KindMeshBuffers;
using Kartovel::Models::Factories::LanduseFactory;
using Kartovel::Models::Factories::RoadFactory;
using Kartovel::Models::Settings::RoadFactorySettings;
using Kartovel::Models::Settings::RoadSettings;

using Emitted = std::vector<std::pair<int, size_t>>;  // kind, vertices

// Feeds units of the given vertex counts (kind, count) and returns what was emitted, in order.
Emitted feed(const std::vector<std::pair<int, size_t>>& units) {
    Emitted out;
    KindMeshBuffers<int> buffers(
        [&](int kind, MeshData& data) { out.emplace_back(kind, data.Vertices.size()); });
    for (auto [kind, n] : units) {
        buffers.For(kind);
        if (buffers.MakeRoom(kind, n, [] { return "unit"; }))
            buffers.For(kind).Vertices.resize(buffers.For(kind).Vertices.size() + n);
        buffers.AfterUnit(kind);
    }
    buffers.Finish();
    return out;
}

TEST(FactoriesFlushTest, BuffersFlushAfterAUnitPast64000AndEmitInFirstMetOrder) {
    Debug::SetMuted(true);
    // Exactly 64000 stays; the end emits it.
    EXPECT_EQ(feed({{1, 64000}}), (Emitted{{1, 64000}}));
    // 64004 after a unit: emitted at once, and the restarted buffer still gives a last, empty object.
    EXPECT_EQ(feed({{1, 64000}, {1, 4}}), (Emitted{{1, 64004}, {1, 0}}));
    // Kinds keep the order in which they were first met, also after a flush.
    EXPECT_EQ(feed({{2, 10}, {1, 64001}, {2, 5}, {3, 0}}), (Emitted{{1, 64001}, {2, 15}, {1, 0}, {3, 0}}));
    // A piece that would carry a buffer past 65535 starts the next object instead.
    EXPECT_EQ(feed({{1, 63000}, {1, 3000}}), (Emitted{{1, 63000}, {1, 3000}}));
    EXPECT_EQ(feed({{1, 65535}}), (Emitted{{1, 65535}, {1, 0}}));
}

TEST(FactoriesFlushTest, APieceTooBigForAnyMeshIsSkippedWithALogLine) {
    Debug::SetMuted(true);
    Debug::ClearCaptured();
    EXPECT_EQ(feed({{1, 10}, {1, 65536}, {1, 20}}), (Emitted{{1, 30}}));
    EXPECT_TRUE(Debug::CapturedContains("unit: 65536 vertices do not fit one mesh"));
}

class RoadFlushTest : public FactoryTest {
  protected:
    RoadFactory* roads = nullptr;
    void SetUp() override {
        FactoryTest::SetUp();
        roads = makeFactory<RoadFactory>();
        roads->FactorySettings = std::make_shared<RoadFactorySettings>();
        RoadSettings path;
        path.Type = RoadType::Path;
        roads->FactorySettings->SettingsRoad = {path};
        roads->MergeMeshes = true;
    }
    // A path of `points` points zig-zagging eastwards.
    static std::string pathFeature(int points) {
        std::vector<std::pair<double, double>> p;
        for (int i = 0; i < points; ++i) p.emplace_back(-290 + 0.01 * i, (i % 2) * 0.5);
        return feature("LineString", line(p), R"("kind":"path")");
    }
    std::vector<size_t> mergedVertexCounts(Tile* tile) {
        std::vector<size_t> out;
        Transform* container = tile->transform()->Find("Roads");
        if (!container) return out;
        for (Transform* t : container->children()) {
            EXPECT_EQ(t->gameObject()->name, "Path Road");
            auto mesh = meshOf(t->gameObject());
            EXPECT_TRUE(mesh && mesh->Validate());
            out.push_back(mesh ? mesh->vertexCount() : 0);
        }
        return out;
    }
};

TEST_F(RoadFlushTest, ATileOver64000VerticesOfOneKindGivesSeveralObjectsOfOneName) {
    Tile* exact = makeTile(layerText("roads", {pathFeature(32000)}));
    roads->Create(exact);
    EXPECT_EQ(mergedVertexCounts(exact), (std::vector<size_t>{64000}));

    Tile* over = makeTile(layerText("roads", {pathFeature(32000), pathFeature(2)}));
    roads->Create(over);
    EXPECT_EQ(mergedVertexCounts(over), (std::vector<size_t>{64004, 0}));
}

TEST_F(RoadFlushTest, NoMergedMeshPassesTheLimit) {
    // 64000 then 2000 more: one mesh would hold 66000.
    Tile* tile = makeTile(layerText("roads", {pathFeature(32000), pathFeature(1000)}));
    roads->Create(tile);
    EXPECT_EQ(mergedVertexCounts(tile), (std::vector<size_t>{64000, 2000}));

    // One line too long for any mesh is left out, with a log line; the rest is drawn.
    Debug::ClearCaptured();
    Tile* huge = makeTile(layerText("roads", {pathFeature(3), pathFeature(33000)}));
    roads->Create(huge);
    EXPECT_EQ(mergedVertexCounts(huge), (std::vector<size_t>{6}));
    EXPECT_TRUE(Debug::CapturedContains("66000 vertices do not fit one mesh"));

    // Per feature, the same line gives its object an empty mesh.
    roads->MergeMeshes = false;
    Tile* single = makeTile(layerText("roads", {pathFeature(33000)}));
    roads->Create(single);
    ASSERT_EQ(single->transform()->childCount(), 1);
    EXPECT_EQ(meshOf(single->transform()->GetChild(0)->gameObject())->vertexCount(), 0);
}

TEST_F(FactoryTest, ALanduseRingTooBigForAMeshDrawsNothing) {
    auto* landuse = makeFactory<LanduseFactory>();
    landuse->JustDrawEverythingFam = true;
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 70000; ++i) p.emplace_back(i * 0.001, (i % 2) * 0.5);
    Tile* tile =
        makeTile(layerText("landuse", {feature("Polygon", "[" + ring(p) + "]", R"("kind":"park")")}));
    landuse->Create(tile);
    EXPECT_EQ(tile->transform()->childCount(), 0);
    EXPECT_TRUE(Debug::CapturedContains("landuse null: 70000 vertices do not fit one mesh"));
}

}  // namespace
}  // namespace facttest
