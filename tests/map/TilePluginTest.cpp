// Tiles, the ground and marker plug-ins, and the factory driver's two paths.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/helpers/SingleRounding.h"
#include "map/models/CustomObjectPlugin.h"
#include "tests/map/TileManagerTestSupport.h"

namespace tiletest {
namespace {

using Kartovel::Helpers::Extensions;
using Kartovel::Helpers::GM;
using Kartovel::Models::Factories::Factory;
using Kartovel::Models::Plugins::CustomObjectPlugin;
using Kartovel::Models::Plugins::MapImagePlugin;

// A layer "roads" of five features: ids 1..5, kinds alternating "major" / "minor".
const char* const kTileText = R"({
  "roads": {"type": "FeatureCollection", "features": [
    {"properties": {"id": 1, "kind": "major"}}, {"properties": {"id": 2, "kind": "minor"}},
    {"properties": {"id": 3, "kind": "major"}}, {"properties": {"id": 4, "kind": "minor"}},
    {"properties": {"id": 5, "kind": "major"}}]},
  "water": {"type": "FeatureCollection"}
})";

// Stands in for a layer factory and notes which of the two hooks the base driver calls, and with
// which feature ids. The overrides would hide the base Create(tile), which the tests call, so the
// using line at the end must stay.
class DriverProbe : public Factory {
  public:
    std::string layer = "roads";
    std::vector<int> perFeature;  // ids handed to Create(tile, feature)
    std::vector<int> merged;      // ids handed to CreateLayer
    bool returnLayer = true;
    std::string XmlTag() const override { return layer; }
    // Returns two objects with a null between them, so a test can tell that nulls are skipped:
    // three accepted features give 3 * 2 = 6 children. The id becomes the x position, which shows
    // the feature a child came from. Neither object gets a parent here; that is left to the
    // driver.
    std::vector<Component*> Create(Kartovel::Models::Tile*, const JsonValue& feature) override {
        const int id = feature["properties"]["id"].asInt();
        perFeature.push_back(id);
        GameObject* a = GameObject::Create("feature " + std::to_string(id));
        a->transform()->localPosition = Vector3(static_cast<float>(id), 0, 0);
        GameObject* b = GameObject::Create("feature " + std::to_string(id) + " extra");
        return {a->transform(), nullptr, b->transform()};
    }
    // Order becomes the height, so Order 2 must show up as (0, 2, 0) under the tile. The ids are
    // noted even when null is returned.
    GameObject* CreateLayer(Kartovel::Models::Tile*, const std::vector<JsonValue>& features) override {
        for (const JsonValue& f : features) merged.push_back(f["properties"]["id"].asInt());
        if (!returnLayer) return nullptr;
        GameObject* g = GameObject::Create("Roads Layer");
        g->transform()->localPosition = Vector3(0, Order, 0);
        return g;
    }
    using Factory::Create;
};

class Throwing : public Kartovel::Models::Plugins::Plugin {
  public:
    void Create(Tile*) override { throw std::runtime_error("bad geometry"); }
};

class TilePluginTest : public TileMapTest {
  protected:
    // A bare tile of the given number, scaled and placed as the manager would.
    Tile* makeTile(int x, int y, const char* text = kTileText) {
        GameObject* host = GameObject::Create("Tiles");
        // At this scale a tile 611.5 metres wide spans about 122 world units, which matters for
        // the ray test below.
        host->transform()->localScale = Vector3(0.2f, 0.2f, 0.2f);
        GameObject* go =
            GameObject::Create("tile " + std::to_string(x) + "-" + std::to_string(y), host->transform());
        Tile* t = go->AddComponent<Tile>();
        t->TileTms = Vector2d(x, y);
        t->Rect = GM::TileBounds(t->TileTms, 16);
        t->Material = std::make_shared<Material>("Standard", "Ground");
        t->Data = JsonDocument::Parse(text);
        return t;
    }
    DriverProbe* probe() { return GameObject::Create("probe")->AddComponent<DriverProbe>(); }
};

TEST_F(TilePluginTest, PerFeaturePathAppliesQueryAndParentsEveryYieldedComponent) {
    Tile* tile = makeTile(kCentreX, kCentreY);
    DriverProbe* f = probe();
    tick();  // the start step
    // The start step has left a query in place, so the test assigns its own filter after the tick
    // to replace that one.
    EXPECT_TRUE(f->Query);
    f->Query = [](const JsonValue& feature) {
        return feature["properties"]["kind"].asStringView() == "major";
    };
    f->Create(tile);
    EXPECT_EQ(f->perFeature, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(f->merged.empty());
    ASSERT_EQ(tile->transform()->childCount(), 6);  // two per drawn feature, the null entries skipped
    EXPECT_EQ(tile->transform()->GetChild(0)->gameObject()->name, "feature 1");
    EXPECT_EQ(tile->transform()->GetChild(1)->gameObject()->name, "feature 1 extra");
    // Child 2 is the first object of feature 3, since children 0 and 1 belong to feature 1.
    // Keeping the world position instead would divide by the tile's scale and give x = 3 / 0.2 =
    // 15.
    EXPECT_EQ(tile->transform()->GetChild(2)->localPosition, Vector3(3, 0, 0));  // local values kept
}

TEST_F(TilePluginTest, MergedPathHandsEveryFeatureToCreateLayerAndParentsTheResult) {
    Tile* tile = makeTile(kCentreX, kCentreY);
    DriverProbe* f = probe();
    f->MergeMeshes = true;
    f->Order = 2;
    tick();
    f->Query = [](const JsonValue&) { return false; };  // not applied on this path
    f->Create(tile);
    EXPECT_EQ(f->merged, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(f->perFeature.empty());
    ASSERT_EQ(tile->transform()->childCount(), 1);
    EXPECT_EQ(tile->transform()->GetChild(0)->localPosition, Vector3(0, 2, 0));

    // No layer object: nothing else happens.
    Tile* other = makeTile(kCentreX + 1, kCentreY);
    f->returnLayer = false;
    f->Create(other);
    EXPECT_EQ(other->transform()->childCount(), 0);
}

TEST_F(TilePluginTest, MissingLayerOrFeaturesGiveNothingOnEitherPath) {
    Tile* tile = makeTile(kCentreX, kCentreY);
    // Two ways to have no features: "buildings" is absent from the text, while "water" is there
    // without a features array.
    for (const char* layer : {"buildings", "water"}) {
        for (bool merge : {false, true}) {
            DriverProbe* f = probe();
            f->layer = layer;
            f->MergeMeshes = merge;
            f->Create(tile);
            EXPECT_TRUE(f->perFeature.empty()) << layer << merge;
            EXPECT_TRUE(f->merged.empty()) << layer << merge;
        }
    }
    EXPECT_EQ(tile->transform()->childCount(), 0);
}

TEST_F(TilePluginTest, GroundIsTheTileSizedMapSquareFacingUpWithACollider) {
    Tile* tile = makeTile(kCentreX, kCentreY);
    auto* plugin = GameObject::Create("plugin")->AddComponent<MapImagePlugin>();
    plugin->Create(tile);
    ASSERT_EQ(tile->transform()->childCount(), 1);
    Transform* ground = tile->transform()->GetChild(0);
    EXPECT_EQ(ground->gameObject()->name, "map");
    const float w = Kartovel::Helpers::ToSingle(tile->Rect.Width());
    EXPECT_NEAR(w, 611.5f, 0.1f);
    // The square is flat in its own x and y, so those two take the tile width and z stays 1.
    EXPECT_EQ(ground->localScale, Vector3(w, w, 1));
    EXPECT_EQ(ground->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(ground->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(), tile->Material);

    // A ray straight down onto the tile hits the ground's front face; one from below passes.
    tick();
    RaycastHit hit;
    // The tile reaches about 61 world units from its centre, so 10 units off in x and z is well
    // inside, and the drop of 40 is within the limit of 100.
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 40, -10), Vector3(0, -1, 0), hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "map");
    EXPECT_NEAR(hit.point.y, 0, 1e-3);
    EXPECT_FALSE(Physics::Raycast(Vector3(10, -40, -10), Vector3(0, 1, 0), 100));
}

TEST_F(TilePluginTest, CustomPointOnASharedEdgeIsDrawnOnTheEasternTileOnly) {
    Tile* west = makeTile(kCentreX, kCentreY);
    Tile* east = makeTile(kCentreX + 1, kCentreY);
    auto* plugin = GameObject::Create("plugin")->AddComponent<CustomObjectPlugin>();
    EXPECT_EQ(plugin->_customObjects.size(), 4u);
    // The edge between the two, half-way down; back to degrees through the inverse conversion.
    const Vector2d edge(east->Rect.Min.x, east->Rect.Center().y);
    // The result holds longitude in x and latitude in y, while _customObjects and LatLonToMeters
    // take latitude first, hence the swap below.
    const Vector2d lonLat = GM::MetersToLatLon(edge);
    plugin->_customObjects = {Vector2d(lonLat.y, lonLat.x)};
    const Vector2d m = GM::LatLonToMeters(lonLat.y, lonLat.x);
    // Rounding in the two conversions could move the point off the edge, and the checks below
    // would then say nothing about shared edges.
    ASSERT_EQ(m.x, east->Rect.Min.x) << "the point must lie exactly on the edge";

    plugin->Create(west);
    plugin->Create(east);
    // An edge belongs to the tile whose minimum it is: the west tile leaves out its maximum x, so
    // the point is not drawn twice.
    EXPECT_EQ(west->transform()->childCount(), 0);
    ASSERT_EQ(east->transform()->childCount(), 1);
    Transform* sphere = east->transform()->GetChild(0);
    EXPECT_EQ(sphere->localScale, Vector3(50, 50, 50));
    EXPECT_EQ(sphere->localPosition, Extensions::ToVector3(m - east->Rect.Center()));
    EXPECT_NE(sphere->gameObject()->GetComponent<SphereCollider>(), nullptr);
}

TEST_F(TilePluginTest, DestroyedIsRaisedOnceWithTheTileAsSender) {
    Tile* tile = makeTile(kCentreX, kCentreY);
    int calls = 0;
    Tile* sender = nullptr;
    // Starts as a non-null address, so the null check at the end proves that the handler ran and
    // was given null.
    const void* args = &calls;
    tile->Destroyed += [&](Tile* s, const void* e) {
        ++calls;
        sender = s;
        args = e;
    };
    // Had the removal failed, the count would end at 101 and not 1.
    const int removed = tile->Destroyed.Add([&](Tile*, const void*) { calls += 100; });
    tile->Destroyed.Remove(removed);
    tick();
    Destroy(tile->gameObject());
    EXPECT_EQ(calls, 0);  // destruction takes effect at the end of the frame
    tick();
    tick();
    EXPECT_EQ(calls, 1);
    // Only the address is compared; the tile has been destroyed by now and must not be read.
    EXPECT_EQ(sender, tile);
    EXPECT_EQ(args, nullptr);
}

TEST_F(TilePluginTest, APlugInFailingOnATileIsLoggedAndTheNextStillRuns) {
    seedCache();
    buildMap();
    // On the map root after the ground plug-in, so it runs before the layer factories.
    manager->gameObject()->AddComponent<Throwing>();
    tick();
    // The ground, the throwing plug-in and the four layer factories.
    EXPECT_EQ(manager->_plugins.size(), 6u);
    // Range 2 gives a square of 5 by 5 = 25 tiles, so no layer missed a tile although the plug-in
    // before it threw.
    for (auto* f : factories) EXPECT_EQ(f->built.size(), 25u);
    EXPECT_TRUE(Debug::CapturedContains("19295/24640: plug-in on \"Map\" failed: bad geometry"));
    Tile* centre = tileAt(kCentreX, kCentreY);
    ASSERT_NE(centre, nullptr);
    // The ground ran before the failure, and its result is kept.
    EXPECT_NE(centre->transform()->Find("map"), nullptr);
}

}  // namespace
}  // namespace tiletest
