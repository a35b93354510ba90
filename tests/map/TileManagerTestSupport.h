/*
 * Runs the tile manager on real tile files, with scripted network replies and a clock that moves
 * one frame at a time, so a test decides when each reply comes. A test seeds the cache, scripts
 * its replies and builds the map; the manager starts at the first tick, so whatever is set before
 * that tick counts. Results are read back from the manager's tiles, from the traced tile events
 * and from what the recording factories were handed. Engine, transport, paths and tile count are
 * process-wide, so the fixture sets them up and puts them back around each test.
 */
#pragma once
// Shared set-up of the tile manager tests: a temporary data folder with its tile cache, a small map
// (ground plug-in and one recording factory per cached layer), a player and a camera.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Camera.h"
#include "map/location/BrainC.h"
#include "map/models/Factory.h"
#include "map/models/MapImagePlugin.h"
#include "map/models/Tile.h"
#include "map/models/TileManagerKel.h"
#include "scenes/MapScene.h"
#include "tests/support/ScriptedTransport.h"

namespace tiletest {

namespace fs = std::filesystem;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using Kartovel::Models::TileManagerKel;

// The tile at zoom 16 that holds the default position of buildMap: (180 - 74.0059) / 360 * 65536
// is about 19295.6, cut to 19295. Tile y grows southwards, so kCentreY + 1 is the row south.
inline constexpr int kCentreX = 19295;
inline constexpr int kCentreY = 24640;
inline const char* const kDefaultBase = "https://tiles.example.com";

// Gives the x/y form used in the traced tile events, so the two can be compared as text.
inline std::string label(const Vector2d& v) {
    return std::to_string(static_cast<long long>(v.x)) + "/" + std::to_string(static_cast<long long>(v.y));
}
inline std::string cacheName(int x, int y) {
    return "buildings_roads_landuse_water_" + std::to_string(x) + "_" + std::to_string(y);
}
inline fs::path packagedBlock() {
    return fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
}
inline std::string tileUrl(const std::string& base, int x, int y) {
    return base + "/tilezen/vector/v1/all/16/" + std::to_string(x) + "/" + std::to_string(y) + ".json";
}
// A file that can't be opened gives an empty string, not an error.
inline std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
inline void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Every tile it is handed, by layer, in the order handed; it draws nothing.
class RecordingFactory : public Kartovel::Models::Factories::Factory {
  public:
    std::string layer;
    std::vector<Vector2d> built;
    // One list shared by the factories of all layers, so it shows how their calls interleave;
    // built holds the calls of one factory alone. Being static it outlives a test, and SetUp has
    // to clear it.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string XmlTag() const override { return layer; }
    void Create(Tile* tile) override {
        built.push_back(tile->TileTms);
        journal().push_back(layer + " " + label(tile->TileTms));
        Factory::Create(tile);
    }
    using Factory::Create;
    bool builtTile(int x, int y) const {
        return std::find(built.begin(), built.end(), Vector2d(x, y)) != built.end();
    }
};

class TileMapTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.05;

    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Trace::Clear();
        Settings::Reset();
        // mkdtemp writes the final name over the six X's, so it needs a writable buffer that still
        // holds the path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-tiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        fs::create_directories(root / "data");
        AppPaths::SetPersistentDataPath(root / "data");
        cache = root / "CachedTileData" / "16";
        WorkerPool::setInline(true);
        net = std::make_shared<ScriptedTransport>();
        Http::setTransport(net);
        BrainC::totalTiles = 0;
        RecordingFactory::journal().clear();
    }
    void TearDown() override {
        // The engine is emptied first, while the transport, paths and folder its objects worked
        // with are still in place.
        Engine::reset();
        Http::setTransport(nullptr);
        WorkerPool::setInline(false);
        AppPaths::Reset();
        Settings::Reset();
        BrainC::totalTiles = 0;
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The packaged block into the cache, but for the tiles named.
    void seedCache(const std::vector<std::pair<int, int>>& except = {}) {
        fs::create_directories(cache);
        for (int x = kCentreX - 2; x <= kCentreX + 2; ++x)
            for (int y = kCentreY - 2; y <= kCentreY + 2; ++y) {
                if (std::find(except.begin(), except.end(), std::make_pair(x, y)) != except.end()) continue;
                // copy_file throws when the target exists, so a test can seed the cache only once.
                fs::copy_file(packagedBlock() / cacheName(x, y), cache / cacheName(x, y));
            }
    }

    // The map root with the ground and the four layer factories; Start runs at the first tick.
    TileManagerKel* buildMap(int range = 2, bool keepCentralized = false, float lat = 40.7127f,
                             float lon = -74.0059f) {
        player = GameObject::Create("Player");
        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->transform()->localPosition = Vector3(0, 60, -45);
        GameObject* mapRoot = GameObject::Create("Map");
        manager = mapRoot->AddComponent<TileManagerKel>();
        // AddComponent has not run Start yet, so these values are in place when the first tick
        // does.
        manager->Range = range;
        manager->_keepCentralized = keepCentralized;
        manager->Latitude = lat;
        manager->Longitude = lon;
        manager->_player = player;
        mapRoot->AddComponent<Kartovel::Models::Plugins::MapImagePlugin>();
        factories.clear();
        // The order matters: tests expect the manager's layer list, the journal and factories[0]
        // to follow it.
        for (const char* layer : {"buildings", "roads", "landuse", "water"}) {
            GameObject* f = GameObject::Create(std::string(layer) + " factory", mapRoot->transform());
            auto* rec = f->AddComponent<RecordingFactory>();
            rec->layer = layer;
            factories.push_back(rec);
        }
        return manager;
    }

    // The map scene's own plug-ins over the seeded block, as a first run builds it from the cache.
    TileManagerKel* buildMapScenePlugins() {
        // Seeds the cache itself, so a test must not call seedCache as well. It also runs two
        // frames, which means Start is over on return, and it leaves camera and factories unset.
        seedCache();
        player = GameObject::Create("Player");
        GameObject* mapRoot = GameObject::Create("Map");
        manager = mapRoot->AddComponent<TileManagerKel>();
        manager->Range = 2;
        manager->_player = player;
        AddMapPlugins(mapRoot, false);
        tick(2);
        return manager;
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(kDt);
    }
    // Adding 0.5 rounds to the nearest frame: 0.6 / 0.05 comes out just under 12 in floating point
    // and would otherwise be cut to 11 frames.
    void tickFor(double seconds) { tick(static_cast<int>(seconds / kDt + 0.5)); }

    std::vector<std::string> keys() const {
        std::vector<std::pair<double, double>> k;
        for (auto& [key, ref] : manager->Tiles) k.emplace_back(key.x, key.y);
        // Sorted as numbers, by x and then y, so the result does not depend on how the map orders
        // its keys.
        std::sort(k.begin(), k.end());
        std::vector<std::string> out;
        for (auto& [x, y] : k) out.push_back(label(Vector2d(x, y)));
        return out;
    }
    // Tile objects alive in the engine (destroyed ones are gone after the frame).
    size_t liveTileObjects() const {
        size_t n = 0;
        for (auto& o : Engine::instance().objects())
            if (!o->destroyPending() && o->GetComponent<Tile>()) ++n;
        return n;
    }
    Tile* tileAt(int x, int y) const {
        // Uses find because operator[] would add the missing key and change the tile count that
        // tests check.
        auto it = manager->Tiles.find(Vector2d(x, y));
        return it == manager->Tiles.end() ? nullptr : it->second.get();
    }
    std::vector<std::string> traced(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind from position 0 matches only at the start of the text. With the prefix "create "
        // an event "create 19293/24638" gives "19293/24638".
        for (auto& e : Trace::EventsOf("tile"))
            if (e.details.rfind(prefix, 0) == 0) out.push_back(e.details.substr(prefix.size()));
        return out;
    }
    // Tiles are 100 units wide and the start tile is centred on the origin, so z = -50.5 lies just
    // inside the next tile south.
    void movePlayer(float x, float z) { player->transform()->setPosition(Vector3(x, 0, z)); }

    fs::path root, cache;
    std::shared_ptr<ScriptedTransport> net;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    TileManagerKel* manager = nullptr;
    std::vector<RecordingFactory*> factories;
};

}  // namespace tiletest
