// The tile manager on the simulated clock: the start square, the budget, recentring and unloading,
// the cache, in-flight downloads and the GPS rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/physics/MeshCollider.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "tests/map/TileManagerTestSupport.h"

namespace tiletest {
namespace {

using Kartovel::Helpers::Extensions;
using Kartovel::Helpers::GM;

std::vector<std::string> squareInOrder(int cx, int cy, int range) {
    std::vector<std::string> out;
    for (int dx = -range; dx <= range; ++dx)
        for (int dy = -range; dy <= range; ++dy) out.push_back(label(Vector2d(cx + dx, cy + dy)));
    return out;
}

using TileManagerTest = TileMapTest;

// The location bridge as the rebuild sees it: it only counts its location updates.
class Bridge : public BrainC {
  public:
    int updates = 0;
    void gpsLocationUpdate() { ++updates; }
    const MessageTable* messageTable() const override {
        static const MessageTable t{BrainC::messageTable(),
                                    {{"gpsLocationUpdate", &Bridge::gpsLocationUpdate}}};
        return &t;
    }
};

TEST_F(TileManagerTest, StartBuildsTheSquareColumnByColumnFromTheCache) {
    seedCache();
    buildMap();
    tick();

    EXPECT_EQ(traced("create "), squareInOrder(kCentreX, kCentreY, 2));
    EXPECT_EQ(BrainC::totalTiles, 25);
    EXPECT_EQ(manager->Tiles.size(), 25u);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX, kCentreY));
    EXPECT_EQ(manager->_removeAfter, 5);
    EXPECT_EQ(manager->_tileLayers, "buildings,roads,landuse,water");
    EXPECT_TRUE(net->requests().empty());  // every tile was cached

    const auto centre = GM::TileBounds(Vector2d(kCentreX, kCentreY), 16);
    EXPECT_EQ(manager->CenterInMercator, centre.Center());
    const float scale = static_cast<float>(100.0 / centre.Width());
    EXPECT_FLOAT_EQ(manager->transform()->localScale.x, scale);
    ASSERT_TRUE(manager->TileHost);
    EXPECT_EQ(manager->TileHost->name, "Tiles");
    EXPECT_EQ(manager->TileHost->transform()->parent(), manager->transform());

    // Every tile is built in the same frame from its cached text, by every plug-in in list order.
    Tile* east = tileAt(kCentreX + 1, kCentreY - 2);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->name(), "tile 19296-24638");
    EXPECT_EQ(east->transform()->parent(), manager->TileHost->transform());
    const Vector3 expected =
        Extensions::ToVector3(GM::TileBounds(Vector2d(19296, 24638), 16).Center() - centre.Center());
    EXPECT_EQ(east->transform()->localPosition, expected);
    EXPECT_GT(expected.x, 0);
    EXPECT_GT(expected.z, 0);  // north of the centre
    ASSERT_TRUE(east->Data);
    EXPECT_TRUE(east->Data->has("buildings"));
    EXPECT_EQ(east->Material, manager->MapMaterial);
    EXPECT_EQ(east->Material->name, "Ground");
    for (auto* f : factories) EXPECT_EQ(f->built.size(), 25u);
    ASSERT_GE(RecordingFactory::journal().size(), 4u);
    EXPECT_EQ(RecordingFactory::journal()[0], "buildings 19293/24638");
    EXPECT_EQ(RecordingFactory::journal()[3], "water 19293/24638");
    Transform* ground = east->transform()->Find("map");
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->gameObject()->GetComponent<MeshCollider>(), nullptr);
}

TEST_F(TileManagerTest, NoRequestForCachedTilesAndTheExactRequestForAMissingOne) {
    seedCache({{19297, 24642}});
    Settings::Set("tile.apiKey", "k3y_with-safe.chars");
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    tick(3);

    ASSERT_EQ(net->requests().size(), 1u);
    EXPECT_EQ(net->requests()[0].method, "GET");
    EXPECT_EQ(net->requests()[0].url, tileUrl(kDefaultBase, 19297, 24642) + "?api_key=k3y_with-safe.chars");
    EXPECT_EQ(manager->CacheFile(Vector2d(19297, 24642)), cache / cacheName(19297, 24642));
    // The tile waits, empty, for its reply.
    Tile* waiting = tileAt(19297, 24642);
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->Data);
    EXPECT_EQ(waiting->transform()->childCount(), 0);
}

TEST_F(TileManagerTest, DownloadedTileIsCachedThenBuilt) {
    seedCache({{19297, 24642}});
    const std::string text = readFile(packagedBlock() / cacheName(19297, 24642));
    net->onUrl(tileUrl(kDefaultBase, 19297, 24642), ScriptedTransport::Ok(text, 0.5));
    buildMap();
    tick();
    EXPECT_FALSE(fs::exists(cache / cacheName(19297, 24642)));
    tickFor(0.6);
    EXPECT_EQ(readFile(cache / cacheName(19297, 24642)), text);
    ASSERT_NE(tileAt(19297, 24642), nullptr);
    EXPECT_TRUE(tileAt(19297, 24642)->Data);
    EXPECT_TRUE(factories[0]->builtTile(19297, 24642));
    EXPECT_EQ(net->requests().size(), 1u);
}

TEST_F(TileManagerTest, BudgetAllowsTheFiftyNinthCreationAndRefusesTheSixtieth) {
    seedCache();
    BrainC::totalTiles = 35;  // the start's 25 attempts are numbers 36 to 60
    buildMap();
    tick();
    EXPECT_EQ(BrainC::totalTiles, 60);
    EXPECT_EQ(manager->Tiles.size(), 24u);
    EXPECT_NE(tileAt(kCentreX + 2, kCentreY + 1), nullptr);  // attempt 59
    EXPECT_EQ(tileAt(kCentreX + 2, kCentreY + 2), nullptr);  // attempt 60
    EXPECT_EQ(traced("refused "), std::vector<std::string>{"19297/24642 budget 60"});

    // Refused attempts count as well, and a recentre over the missing key tries again.
    movePlayer(0, -50.5f);  // one tile south
    tickFor(0.1);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX, kCentreY + 1));
    EXPECT_EQ(BrainC::totalTiles, 66);  // the missing corner and the new row of 5
    EXPECT_EQ(manager->Tiles.size(), 24u);

    // The reward resets the budget; the next recentre creates again.
    GameObject* bridge = GameObject::Create("BrainC");
    bridge->AddComponent<BrainC>();
    bridge->SendMessage("resetTileAmount", 1);
    EXPECT_EQ(BrainC::totalTiles, 0);
    movePlayer(0, -150.5f);
    tickFor(0.1);
    EXPECT_EQ(BrainC::totalTiles, 11);  // the missing corner and two new rows
    EXPECT_NE(tileAt(kCentreX + 2, kCentreY + 2), nullptr);
}

TEST_F(TileManagerTest, ABudgetResetFillsInTheTilesARebuildWasRefused) {
    seedCache();
    BrainC::totalTiles = 40;  // the rebuild's attempts are numbers 41 to 65: the last six refused
    buildMap();
    GameObject* bridgeObject = GameObject::Create("BrainC");
    auto* bridge = bridgeObject->AddComponent<BrainC>();
    bridge->TileManagerKel = manager;
    tick();
    ASSERT_EQ(manager->Tiles.size(), 19u);
    ASSERT_EQ(tileAt(kCentreX + 2, kCentreY + 2), nullptr);

    // Nobody walks: without the fill the player would wait on missing ground for ever.
    bridgeObject->SendMessage("resetTileAmount", 1);
    tick();
    EXPECT_EQ(manager->Tiles.size(), 25u);
    EXPECT_EQ(BrainC::totalTiles, 6);
    for (int dy = -2; dy <= 2; ++dy) EXPECT_NE(tileAt(kCentreX + 2, kCentreY + dy), nullptr);

    // A second reset with the square complete creates nothing.
    bridgeObject->SendMessage("resetTileAmount", 1);
    tick();
    EXPECT_EQ(BrainC::totalTiles, 0);
}

TEST_F(TileManagerTest, EastwardStepsCreateTheNewColumnAndUnloadByManhattanDistance) {
    seedCache();
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    tick();
    const size_t requestsAtStart = net->requests().size();

    movePlayer(50.01f, 0);
    tick();  // the first check comes 0.1 s after the start
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX, kCentreY));
    tickFor(0.1);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX + 1, kCentreY));
    EXPECT_EQ(traced("create ").size(), 30u);
    for (int dy = -2; dy <= 2; ++dy) EXPECT_NE(tileAt(kCentreX + 3, kCentreY + dy), nullptr);
    EXPECT_EQ(net->requests().size(), requestsAtStart + 5);  // the new column is not cached
    EXPECT_TRUE(traced("unload ").empty());                  // Manhattan distance 5 at most: nothing unloaded
    EXPECT_EQ(manager->_centerCollider.x, 50.0f);

    // Two more steps east: what lies farther than 5 from the centre goes.
    movePlayer(250.01f, 0);
    tickFor(0.2);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX + 3, kCentreY));
    std::set<std::string> expectGone;
    for (int x = kCentreX - 2; x <= kCentreX + 5; ++x)
        for (int y = kCentreY - 2; y <= kCentreY + 2; ++y)
            if (std::abs(x - (kCentreX + 3)) + std::abs(y - kCentreY) > 5)
                expectGone.insert(label(Vector2d(x, y)));
    const auto gone = traced("unload ");
    EXPECT_EQ(std::set<std::string>(gone.begin(), gone.end()), expectGone);
    EXPECT_EQ(gone.size(), 4u + 2u);
    for (const auto& k : keys()) EXPECT_EQ(expectGone.count(k), 0u) << k;
    EXPECT_EQ(liveTileObjects(), manager->Tiles.size());
    EXPECT_EQ(manager->Tiles.size(), 40u - 6u);
}

TEST_F(TileManagerTest, KeepCentralizedShiftsTheWorldBackByOneTile) {
    seedCache();
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap(2, true);
    tick();
    Tile* centre = tileAt(kCentreX, kCentreY);
    ASSERT_NE(centre, nullptr);
    const Vector3 centreBefore = centre->transform()->position();
    const Vector3 cameraBefore = camera->transform()->position();

    movePlayer(0, 51);  // one tile north
    tickFor(0.1);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX, kCentreY - 1));
    EXPECT_EQ(manager->CenterInMercator, GM::TileBounds(Vector2d(kCentreX, kCentreY - 1), 16).Center());
    EXPECT_NEAR(player->transform()->position().z, -49, 1e-3);
    EXPECT_NEAR(camera->transform()->position().z, cameraBefore.z - 100, 1e-3);
    EXPECT_NEAR(centre->transform()->position().z, centreBefore.z - 100, 1e-2);
    EXPECT_EQ(manager->_centerCollider, Rect(-50, -50, 100, 100));
    // The new row lies north of the new centre, at the same place the old centre row stood.
    Tile* north = tileAt(kCentreX, kCentreY - 3);
    ASSERT_NE(north, nullptr);
    EXPECT_NEAR(north->transform()->position().z, 200, 1e-2);
    EXPECT_NEAR(north->transform()->position().x, 0, 1e-2);
}

// A player on the east or north edge of the centre rectangle is outside it but gets no movement.
TEST_F(TileManagerTest, EdgeRuleOfTheCentreRectangle) {
    struct Case {
        float x, z;
        int dx, dy;
    };
    const Case cases[] = {
        {50, 0, 0, 0},       {0, 50, 0, 0},      {50, 50, 0, 0},     {-50, -50, 0, 0}, {50.01f, 0, 1, 0},
        {-50.01f, 0, -1, 0}, {0, 50.01f, 0, -1}, {0, -50.01f, 0, 1}, {60, -60, 1, 1},
    };
    seedCache();
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    tick();
    for (const Case& c : cases) {
        const Vector2d movement = manager->GetMovementVector(Vector2(c.x, c.z));
        EXPECT_EQ(movement, Vector2d(c.dx, c.dy)) << c.x << "," << c.z;
    }

    movePlayer(50, 50);  // the north-east corner
    tickFor(0.3);
    EXPECT_EQ(manager->CenterTms, Vector2d(kCentreX, kCentreY));
    EXPECT_EQ(BrainC::totalTiles, 25);
    EXPECT_TRUE(net->requests().empty());
}

TEST_F(TileManagerTest, TileUnloadedDuringItsDownloadIsCachedButNotBuilt) {
    seedCache({{19297, 24642}});
    const std::string text = readFile(packagedBlock() / cacheName(19297, 24642));
    net->onUrl(tileUrl(kDefaultBase, 19297, 24642), ScriptedTransport::Ok(text, 2.0));
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    tick();
    ObjectRef<Tile> pending(tileAt(19297, 24642));
    ASSERT_TRUE(pending);

    // Far north-west: four steps leave the south-east corner more than 5 tiles behind.
    movePlayer(-350.5f, 350.5f);
    tickFor(0.5);
    EXPECT_FALSE(pending);
    EXPECT_EQ(tileAt(19297, 24642), nullptr);

    tickFor(2.0);
    EXPECT_EQ(readFile(cache / cacheName(19297, 24642)), text);
    for (auto* f : factories) EXPECT_FALSE(f->builtTile(19297, 24642));
}

TEST_F(TileManagerTest, GpsRebuildReplacesTheWholeSquare) {
    seedCache();
    net->onHost("tiles.example.com", ScriptedTransport::Never());
    buildMap();
    GameObject* bridgeObject = GameObject::Create("BrainC");
    Bridge* bridge = bridgeObject->AddComponent<Bridge>();
    manager->brainC = bridge;
    tick();
    std::vector<ObjectRef<Tile>> old;
    for (auto& [k, t] : manager->Tiles) old.push_back(t);
    movePlayer(30, 20);

    // A fix about 10 tiles west and 10 north of the old centre.
    manager->Latitude = 40.7558f;
    manager->Longitude = -74.0612f;
    manager->newLocation();
    EXPECT_EQ(player->transform()->position(), Vector3(0, 0.5f, 0));
    const Vector2d newCentre = GM::MetersToTile(GM::LatLonToMeters(40.7558f, -74.0612f), 16);
    EXPECT_EQ(manager->CenterTms, newCentre);
    EXPECT_EQ(BrainC::totalTiles, 50);
    EXPECT_EQ(manager->Tiles.size(), 25u);
    tick();
    for (auto& t : old) EXPECT_FALSE(t);
    EXPECT_EQ(liveTileObjects(), 25u);
    EXPECT_EQ(net->requests().size(), 25u);  // none of the new square is cached
    EXPECT_EQ(bridge->updates, 1);           // at once
    tickFor(1.0);
    EXPECT_EQ(bridge->updates, 2);  // and every second

    // Exactly one recentre check runs: a player three tiles east is followed one tile per 0.1 s.
    const size_t createdBefore = traced("create ").size();
    movePlayer(300, 0.5f);
    tickFor(0.1);
    EXPECT_EQ(manager->CenterTms, newCentre + Vector2d(1, 0));
    EXPECT_EQ(traced("create ").size(), createdBefore + 5);
}

TEST_F(TileManagerTest, PlayerIsPlacedAtCoordinatesAndPointsFindTheirPlaceInTheTile) {
    seedCache();
    buildMap();
    tick();
    // The centre of the tile east of the centre tile stands one tile east of the origin.
    const Vector2d east = GM::TileBounds(Vector2d(kCentreX + 1, kCentreY), 16).Center();
    const Vector2d lonLat = GM::MetersToLatLon(east);
    manager->Latitude = static_cast<float>(lonLat.y);
    manager->Longitude = static_cast<float>(lonLat.x);
    manager->playerLocation();
    const Vector3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 100, 0.05);
    EXPECT_NEAR(p.z, 0, 0.05);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(manager->GetWorldPositionFromCoordinates(), p);

    const Vector2 inTile = manager->posInTile(static_cast<float>(lonLat.y), static_cast<float>(lonLat.x));
    EXPECT_NEAR(inTile.x, 0.5f, 0.01f);
    EXPECT_NEAR(inTile.y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace tiletest
