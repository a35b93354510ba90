// Raycasts straight down onto map-like mesh colliders, as the ground checks and spawn probes do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshTree.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace {

// A height field of w x d cells, two triangles each, facing up.
std::shared_ptr<Mesh> terrain(int w, int d, float cell) {
    auto m = std::make_shared<Mesh>();
    // Both loops include the far edge, giving (w + 1) * (d + 1) vertices, row by row with x
    // running fastest. The index arithmetic below relies on that order.
    for (int z = 0; z <= d; ++z)
        for (int x = 0; x <= w; ++x)
            m->vertices.push_back(
                {x * cell, std::sin(x * 0.3f) * 0.05f + std::cos(z * 0.2f) * 0.05f, z * cell});
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            // A row holds w + 1 vertices, one more than its cells. With w = 4, the cell x = 1, z =
            // 2 has i = 11 and the triangles 11, 16, 12 and 12, 16, 17.
            int i = z * (w + 1) + x;
            m->triangles.insert(m->triangles.end(), {i, i + w + 1, i + 1, i + 1, i + w + 1, i + w + 2});
        }
    return m;
}

void scene(int tiles, int smallPerTile) {
    InstallEngineModules();
    Engine::reset();
    // The two meshes are built once and shared by the colliders of all tiles.
    auto big = terrain(200, 100, 0.5f);  // 40,000 triangles over 100 x 50
    auto small = terrain(4, 4, 0.5f);    // 32 triangles
    for (int t = 0; t < tiles; ++t) {
        GameObject* tile = GameObject::Create("tile");
        // Three tiles to a row, 100 apart: tile 5 stands at x = 200, z = 100.
        tile->transform()->localPosition = {static_cast<float>(t % 3) * 100, 0,
                                            static_cast<float>(t / 3) * 100};
        GameObject* roads = GameObject::Create("Major Road", tile->transform());
        roads->transform()->localPosition = {0, 0.05f, 0};
        roads->AddComponent<MeshCollider>()->sharedMesh = big;
        for (int i = 0; i < smallPerTile; ++i) {
            GameObject* l = GameObject::Create("landuse Residential", tile->transform());
            // Twenty pieces to a row, 5 apart: piece 47 stands at x = 35, z = 10.
            l->transform()->localPosition = {static_cast<float>(i % 20) * 5, 0.025f,
                                             static_cast<float>(i / 20) * 5};
            l->AddComponent<MeshCollider>()->sharedMesh = small;
        }
    }
}

void BM_RaycastDown40k(benchmark::State& state) {
    scene(1, 0);
    // A fixed seed gives each run the same sequence of rays.
    Random::InitState(1);
    RaycastHit hit;
    int64_t hits = 0;
    for (auto _ : state) {
        // The origins span the mesh's 100 x 50 area. From height 40, a ray of length 50 reaches
        // down to -10, well below the surface near 0.
        Vector3 o{Random::Range(0.0f, 100.0f), 40, Random::Range(0.0f, 50.0f)};
        hits += Physics::Raycast(Ray(o, Vector3::down()), hit, 50);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / state.iterations();
    Engine::reset();
}
BENCHMARK(BM_RaycastDown40k);

// Nine tiles, each with a 40k-triangle road mesh and 200 small landuse colliders.
void BM_RaycastDownNineTiles(benchmark::State& state) {
    scene(9, 200);
    Random::InitState(1);
    RaycastHit hit;
    for (auto _ : state) {
        // The road meshes are only 50 deep on tiles spaced 100 apart, so about half of these rays
        // fall between them and measure misses.
        Vector3 o{Random::Range(0.0f, 300.0f), 40, Random::Range(0.0f, 300.0f)};
        benchmark::DoNotOptimize(Physics::Raycast(Ray(o, Vector3::down()), hit, 50));
    }
    Engine::reset();
}
BENCHMARK(BM_RaycastDownNineTiles);

// The mesh is made outside the loop, so the time covers building and destroying the tree alone.
void BM_BuildTree40k(benchmark::State& state) {
    auto big = terrain(200, 100, 0.5f);
    for (auto _ : state) {
        MeshTree tree(*big);
        benchmark::DoNotOptimize(tree.triangleCount());
    }
}
BENCHMARK(BM_BuildTree40k)->Unit(benchmark::kMillisecond);

}  // namespace
