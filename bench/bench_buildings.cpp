// The Lower Manhattan 5 x 5 block (5,445 building polygons) from the tile cache files to every mesh of
// every layer factory: the map scene's buildings, roads, landuse and water, and the flat-building,
// earth and boundary factories besides, against a bare parse of the same bytes. ratio_to_bare_parse
// is run time over parse time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "engine/platform/JsonDocument.h"
#include "engine/render/MeshFilter.h"
#include "map/factories/BoundaryFactory.h"
#include "map/factories/BuildingFactory.h"
#include "map/factories/EarthFactory.h"
#include "map/factories/FlatBuildingFactory.h"
#include "map/factories/LanduseFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/factories/WaterFactory.h"
#include "map/helpers/GM.h"
#include "map/models/Tile.h"
#include "scenes/MapLayerStyles.h"
#include "scenes/MapSceneBuildings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using namespace Kartovel::Models::Factories;

struct TileFile {
    int x, y;
    fs::path path;
};

const std::vector<TileFile>& files() {
    static const std::vector<TileFile> all = [] {
        std::vector<TileFile> out;
        const fs::path folder = fs::path(FENWISP_SOURCE_DIR) / "assets" / "16";
        for (int x = 19293; x <= 19297; ++x)
            for (int y = 24638; y <= 24642; ++y)
                out.push_back({x, y,
                               folder / ("buildings_roads_landuse_water_" + std::to_string(x) + "_" +
                                         std::to_string(y))});
        return out;
    }();
    return all;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::vector<std::string>& texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const TileFile& f : files()) out.push_back(readFile(f.path));
        return out;
    }();
    return all;
}

size_t blockBytes() {
    size_t n = 0;
    for (auto& t : texts()) n += t.size();
    return n;
}

double bareParseSeconds() {
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    docs.reserve(texts().size());
    const auto t0 = Clock::now();
    for (const auto& t : texts()) docs.push_back(JsonDocument::Parse(t));
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(docs.data());
    return s;
}

double bareParseBaseline() {
    static const double best = [] {
        double b = 1e9;
        for (int i = 0; i < 7; ++i) b = std::min(b, bareParseSeconds());
        return b;
    }();
    return best;
}

void setUp() {
    static bool once = [] {
        InstallEngineModules();
        Debug::SetMuted(true);
        return true;
    }();
    (void)once;
}

std::vector<Factory*> everyFactory() {
    GameObject* host = GameObject::Create("factories");
    std::vector<Factory*> all;
    all.push_back(AddMapSceneBuildings(host));
    auto* roads = host->AddComponent<RoadFactory>();
    roads->FactorySettings = MapLayerStyles::Roads();
    roads->MergeMeshes = roads->AddMeshCollider = true;
    all.push_back(roads);
    auto* landuse = host->AddComponent<LanduseFactory>();
    landuse->FactorySettings = MapLayerStyles::Landuse();
    landuse->AddMeshCollider = true;
    all.push_back(landuse);
    auto* water = host->AddComponent<WaterFactory>();
    water->FactorySettings = MapLayerStyles::Water();
    water->MergeMeshes = water->AddMeshCollider = true;
    all.push_back(water);
    auto* flat = host->AddComponent<FlatBuildingFactory>();
    flat->FactorySettings = MapSceneBuildingStyles();
    flat->MergeMeshes = true;
    all.push_back(flat);
    auto* earth = host->AddComponent<EarthFactory>();
    earth->FactorySettings = std::make_shared<Kartovel::Models::Settings::EarthFactorySettings>();
    earth->MergeMeshes = true;
    all.push_back(earth);
    auto* boundaries = host->AddComponent<BoundaryFactory>();
    boundaries->_settings = std::make_shared<BoundaryFactorySettings>();
    for (auto kind :
         {Kartovel::Models::Enums::BoundaryType::Unknown, Kartovel::Models::Enums::BoundaryType::County}) {
        BoundarySettings s;
        s.Type = kind;
        boundaries->_settings->SettingsBoundary.push_back(s);
    }
    boundaries->MergeMeshes = true;
    all.push_back(boundaries);
    return all;
}

Tile* makeTile(const TileFile& f, std::shared_ptr<const JsonDocument> doc) {
    Tile* tile = GameObject::Create("tile")->AddComponent<Tile>();
    tile->TileTms = Vector2d(f.x, f.y);
    tile->Rect = GM::TileBounds(tile->TileTms, 16);
    const Vector2d c = tile->Rect.Center();
    tile->TileCenter = {c.x, c.y, 0};
    tile->Data = std::move(doc);
    return tile;
}

size_t meshVertices() {
    size_t n = 0;
    for (auto& o : Engine::instance().objects())
        if (auto* f = o->GetComponent<MeshFilter>())
            if (f->sharedMesh) n += f->sharedMesh->vertices.size();
    return n;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bareParseSeconds());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->UseManualTime();

// Cache file read, parse and every factory for all 25 tiles.
void BM_CacheToEveryFactoryMesh(benchmark::State& state) {
    setUp();
    double spent = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        Engine::reset();
        std::vector<Factory*> factories = everyFactory();
        Engine::instance().tick(0.02);  // the start steps
        const auto t0 = Clock::now();
        for (const TileFile& f : files()) {
            Tile* tile = makeTile(f, JsonDocument::Parse(readFile(f.path)));
            for (Factory* factory : factories) factory->Create(tile);
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
        vertices = meshVertices();
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blockBytes()));
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["ratio_to_bare_parse"] =
        spent / static_cast<double>(state.iterations()) / bareParseBaseline();
}
BENCHMARK(BM_CacheToEveryFactoryMesh)->Unit(benchmark::kMillisecond)->UseManualTime();

// The extruded buildings alone on parsed tiles, merged as the map scene runs them and per feature.
void BM_BuildingsOnParsedTiles(benchmark::State& state) {
    setUp();
    const bool merge = state.range(0) != 0;
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    for (const auto& t : texts()) docs.push_back(JsonDocument::Parse(t));
    double spent = 0;
    for (auto _ : state) {
        Engine::reset();
        BuildingFactory* buildings = AddMapSceneBuildings(nullptr);
        buildings->MergeMeshes = merge;
        Engine::instance().tick(0.02);
        std::vector<Tile*> tiles;
        for (size_t i = 0; i < docs.size(); ++i) tiles.push_back(makeTile(files()[i], docs[i]));
        const auto t0 = Clock::now();
        for (Tile* tile : tiles) buildings->Create(tile);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
    }
    Engine::reset();
    state.counters["ratio_to_bare_parse"] =
        spent / static_cast<double>(state.iterations()) / bareParseBaseline();
}
BENCHMARK(BM_BuildingsOnParsedTiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
