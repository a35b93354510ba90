// The Lower Manhattan 5 x 5 block (5,445 building polygons) from the tile cache files to every mesh of
// every layer factory: the map scene's buildings, roads, landuse and water, and the flat-building,
// earth and boundary factories besides, against a bare parse of the same bytes. ratio_to_simdjson is
// run time over a bare simdjson parse's, ratio_to_reader over our reader's.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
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

using namespace BenchSupport;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;
using namespace Kartovel::Models::Factories;

// Hangs seven factories on one host object and returns them as a list, since the benchmark drives
// them by hand through Create(tile) and uses no tile manager. Their settings must be in place
// before the caller's first tick.
std::vector<Factory*> everyFactory() {
    GameObject* host = GameObject::Create("factories");
    std::vector<Factory*> all;
    all.push_back(AddMapSceneBuildings(host));
    auto* roads = host->AddComponent<RoadFactory>();
    roads->FactorySettings = MapLayerStyles::Roads();
    roads->MergeMeshes = roads->AddMeshCollider = true;
    all.push_back(roads);
    auto* landuse = host->AddComponent<LanduseFactory>();
    // MergeMeshes is left at its default here, unlike for the roads and the water.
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
    // One entry per kind, with everything but Type left at its default; other boundary kinds get
    // no entry.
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

// Stands in for the tile manager: x and y become the tile's TMS position, and its bounds and
// centre follow from that. The document is shared, so a caller that keeps its own pointer can give
// the same parse to a new tile in each iteration.
Tile* makeTile(const BlockTile& f, std::shared_ptr<const JsonDocument> doc) {
    Tile* tile = GameObject::Create("tile")->AddComponent<Tile>();
    tile->TileTms = Vector2d(f.x, f.y);
    // 16 is the zoom of the block's tiles; another value would give bounds that don't fit their
    // data.
    tile->Rect = GM::TileBounds(tile->TileTms, 16);
    const Vector2d c = tile->Rect.Center();
    tile->TileCenter = {c.x, c.y, 0};
    tile->Data = std::move(doc);
    return tile;
}

// Sums over live objects, so it has to run before the engine is reset. A mesh shared by two
// objects counts twice.
size_t meshVertices() {
    size_t n = 0;
    for (auto& o : Engine::instance().objects())
        if (auto* f = o->GetComponent<MeshFilter>())
            if (f->sharedMesh) n += f->sharedMesh->vertices.size();
    return n;
}

// The macro's last registration lacks its semicolon, which this line supplies.
FENWISP_BENCH_BLOCK_PARSES();

// Cache file read, parse and every factory for all 25 tiles.
void BM_CacheToEveryFactoryMesh(benchmark::State& state) {
    InstallEngineOnce();
    Baselines base;
    double spent = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        Engine::reset();
        std::vector<Factory*> factories = everyFactory();
        Engine::instance().tick(0.02);  // the start steps
        // The clock covers the file read as well, while the baseline parses work on texts already
        // in memory, so the ratios include disk cache time on this side only.
        const double s = SecondsOf([&] {
            for (const BlockTile& f : BlockTiles()) {
                Tile* tile = makeTile(f, JsonDocument::Parse(ReadFile(f.path)));
                for (Factory* factory : factories) factory->Create(tile);
            }
        });
        state.SetIterationTime(s);
        spent += s;
        // Runs once per iteration, like the addition to spent, so report() divides sums over equal
        // counts: 0.9 s spent against 0.3 s of simdjson gives a ratio of 3.
        base.sample();
        // Overwritten, not added up, so the counter shows the last iteration's vertices.
        vertices = meshVertices();
    }
    Engine::reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BlockBytes()));
    state.counters["vertices"] = static_cast<double>(vertices);
    base.report(state, spent);
}
// Manual time makes the figures come from SetIterationTime, which keeps the set-up and the
// baseline parses out of them.
BENCHMARK(BM_CacheToEveryFactoryMesh)->Unit(benchmark::kMillisecond)->UseManualTime();

// The extruded buildings alone on parsed tiles, merged as the map scene runs them and per feature.
void BM_BuildingsOnParsedTiles(benchmark::State& state) {
    InstallEngineOnce();
    const bool merge = state.range(0) != 0;
    std::vector<std::shared_ptr<const JsonDocument>> docs;
    // Parsed once, ahead of the loop, so no iteration's time includes parsing.
    for (const auto& t : BlockTexts()) docs.push_back(JsonDocument::Parse(t));
    Baselines base;
    double spent = 0;
    for (auto _ : state) {
        Engine::reset();
        BuildingFactory* buildings = AddMapSceneBuildings(nullptr);
        // Set before the tick, so that the start step already finds the chosen mode.
        buildings->MergeMeshes = merge;
        Engine::instance().tick(0.02);
        std::vector<Tile*> tiles;
        // BlockTexts() keeps the order of BlockTiles(), so index i pairs a document with its own
        // tile; any other pairing would place buildings in the wrong bounds.
        for (size_t i = 0; i < docs.size(); ++i) tiles.push_back(makeTile(BlockTiles()[i], docs[i]));
        const double s = SecondsOf([&] {
            for (Tile* tile : tiles) buildings->Create(tile);
        });
        state.SetIterationTime(s);
        spent += s;
        base.sample();
    }
    Engine::reset();
    base.report(state, spent);
}
// Gives two rows: 1 merges the meshes, 0 builds them per feature.
BENCHMARK(BM_BuildingsOnParsedTiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
